"""--cookies FILE: cookies of a Netscape-format cookie file go only to the hosts (and paths) they
name, and the file is never written back, even when the server sets cookies."""

import re

from e2e_case import E2ETestCase

# localhost and 127.0.0.1 reach the same server under two host names.
COOKIE_FILE = (
    "# Netscape HTTP Cookie File\n"
    "localhost\tFALSE\t/\tFALSE\t0\tsession\tfor-localhost\n"
    "127.0.0.1\tFALSE\t/\tFALSE\t0\tip\tfor-the-address\n"
    ".example.org\tTRUE\t/\tFALSE\t0\telsewhere\tnever-sent\n"
    "localhost\tFALSE\t/other-path/\tFALSE\t0\tpath\tnever-sent\n"
)
ARTICLE = "cookie-article/www.bbsmax.com/A/cookies.html"


class CookieTest(E2ETestCase):
    def cookies_received(self, address):
        run = self.new_run(arguments=["--cookies", "cookies.txt", address])
        cookie_file = run.prepare_file("cookies.txt", COOKIE_FILE)
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, self.saved_lines("cookies.md"), ""))
        self.assertEqual(cookie_file.read_text(), COOKIE_FILE, "the cookie file was written")
        markdown = (run.workdir / "cookies.md").read_bytes().decode()
        return re.fullmatch(r"#cookies\r?\n(.*?)\r?\n", markdown)[1]

    def test_each_host_gets_only_the_cookies_of_its_domain_and_path(self):
        port = self.world.server.http_port
        cases = [
            (f"http://localhost:{port}/{ARTICLE}", "session=for-localhost"),
            (f"http://127.0.0.1:{port}/{ARTICLE}", "ip=for-the-address"),
        ]
        for address, cookie in cases:
            with self.subTest(address=address):
                self.assertEqual(self.cookies_received(address), cookie)

    def test_without_the_option_no_cookie_is_sent(self):
        run = self.new_run(arguments=[self.world.http_url(ARTICLE)])
        run.prepare_file("cookies.txt", COOKIE_FILE)
        self.assertEqual(run.run_to_end().returncode, 0)
        self.assertIn("no cookie", (run.workdir / "cookies.md").read_bytes().decode())

    def test_a_cookie_file_that_cannot_be_read_is_a_usage_error(self):
        for name in ("missing.txt", "a-folder"):
            with self.subTest(name=name):
                run = self.new_run(arguments=["--cookies", name, self.world.http_url(ARTICLE)])
                (run.workdir / "a-folder").mkdir()
                result = run.run_to_end()
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                self.assertIn(f"clip2md: cannot read the cookie file {name}\n", result.stderr)
                self.assertEqual(list(run.files()), ["a-folder"])

    def test_a_cookie_file_without_a_cookie_is_a_usage_error(self):
        # What a user may save instead of an export: the browser's request header, or a list
        # separated by spaces.
        for content in ("", "# Netscape HTTP Cookie File\n",
                        "Cookie: session=for-localhost; ip=for-the-address\n",
                        "localhost FALSE / FALSE 0 session for-localhost\n"):
            with self.subTest(content=content):
                run = self.new_run(arguments=["--cookies", "cookies.txt",
                                              self.world.http_url(ARTICLE)])
                run.prepare_file("cookies.txt", content)
                result = run.run_to_end()
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                self.assertIn("clip2md: the cookie file cookies.txt holds no cookie in Netscape "
                              "format\n", result.stderr)
                self.assertEqual(list(run.files()), ["cookies.txt"])

    def test_a_line_that_is_no_cookie_is_named_and_the_others_are_sent(self):
        run = self.new_run(arguments=["--cookies", "cookies.txt", self.world.http_url(ARTICLE)])
        run.prepare_file("cookies.txt", COOKIE_FILE + "127.0.0.1 FALSE / FALSE 0 b 2\n")
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stdout), (0, self.saved_lines("cookies.md")))
        self.assertEqual(result.stderr, "clip2md: warning: line 6 of the cookie file cookies.txt "
                                        "is not a cookie in Netscape format; it is skipped\n")
        markdown = (run.workdir / "cookies.md").read_bytes().decode()
        self.assertIn("ip=for-the-address", markdown)
