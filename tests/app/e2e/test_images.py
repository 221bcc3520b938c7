"""--images: the article's images are fetched with the article's address as Referer, saved in
NAME.assets beside NAME.md, and the file points at them; the folder and the file are committed
together, so that a failed save changes nothing and a new save leaves no stale image."""

import html
import json
import random
import re
import urllib.parse
import urllib.request

from clip2md_run import DONE, FAILED, PROMPT
from e2e_case import E2ETestCase
from small_pages import bbsmax_body, bbsmax_title, page

TITLE = "图片 测试"
FILE = "图片测试.md"
ASSETS = "图片测试.assets"
ASSETS_REFERENCE = urllib.parse.quote(ASSETS)
MAX_IMAGES = 300
OVER_THE_CAP = 20 * 1024 * 1024 + 1
PROGRESS = re.compile(r"正在下载图片 (\d+)/(\d+)")
COUNT_LINE = re.compile(r"图片：保存了 (\d+) 张，失败 (\d+) 张(?:（第一张失败的原因：(.*)）)?")


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def image_bytes(seed, size=1000):
    """The bytes the test server's /image sends for this seed and size: a PNG's first bytes,
    then random ones."""
    return (PNG_SIGNATURE + random.Random(seed).randbytes(size))[:size]


class ImagesTest(E2ETestCase):
    def setUp(self):
        super().setUp()
        self.server_request("image-stats?reset=1")

    def server_request(self, path):
        with urllib.request.urlopen(self.world.http_url(path), timeout=10) as answer:
            return json.load(answer)

    def image(self, **query):
        return self.world.http_url("image?" + urllib.parse.urlencode(query))

    def publish_article(self, name, *images):
        """A bbsmax article whose body has a paragraph with each of the <img> tags given."""
        body = "\n".join(f"<p>图{index}{tag}</p>" for index, tag in enumerate(images))
        path = self.world.publish(f"www.bbsmax.com/A/{name}.html",
                                  page(bbsmax_title(TITLE), bbsmax_body("<p>正文</p>\n" + body)))
        return self.world.http_url(path)

    def sources(self, folder):
        """The src of each image in the saved file, in order."""
        text = (folder / FILE).read_bytes().decode()
        return re.findall(r'<img[^>]*? src="([^"]*)"', text)

    def saved_images(self, folder):
        """The saved images: file name to bytes; None when there is no assets folder."""
        assets = folder / ASSETS
        if not assets.exists():
            return None
        self.assertTrue(assets.is_dir())
        return {entry.name: entry.read_bytes() for entry in assets.iterdir()}

    def assertLocal(self, source, images, expected_bytes):
        """source points into the assets folder, at a file holding expected_bytes."""
        prefix = ASSETS_REFERENCE + "/"
        self.assertTrue(source.startswith(prefix), source)
        self.assertEqual(images.get(source[len(prefix):]), expected_bytes, source)

    def split_output(self, stdout):
        """The progress lines' (done, total) pairs and the rest of the output."""
        lines = stdout.splitlines(keepends=True)
        progress = []
        while lines and (match := PROGRESS.fullmatch(lines[0].rstrip("\n"))):
            progress.append((int(match[1]), int(match[2])))
            lines.pop(0)
        return progress, "".join(lines)

    def assertSavedWithCounts(self, stdout, saved, failed, first_failure=None, saved_line=DONE):
        """saved_line: what says the article was saved (a batch names its file)."""
        progress, rest = self.split_output(stdout)
        self.assertTrue(progress, "no progress was shown")
        self.assertEqual([done for done, _ in progress], sorted(done for done, _ in progress))
        self.assertEqual(progress[-1][0], progress[-1][1], "the progress does not end complete")
        self.assertTrue(rest.startswith(saved_line), rest)
        match = COUNT_LINE.fullmatch(rest[len(saved_line):].rstrip("\n"))
        self.assertIsNotNone(match, rest)
        self.assertEqual((int(match[1]), int(match[2])), (saved, failed))
        if first_failure is not None:
            self.assertIn(first_failure, match[3])

    def test_images_are_fetched_as_the_page_shows_them_and_failures_keep_their_address(self):
        port = self.world.server.http_port
        article = self.world.http_url("www.bbsmax.com/A/images-1.html")
        refused_elsewhere = self.image(seed=1, referer=article)
        placeholder_elsewhere = self.image(seed=2, referer=article, placeholder=1)
        not_found = self.image(seed=5, status=404)
        not_an_image = self.image(seed=6, type="text/html")
        too_big = self.image(seed=7, bytes=OVER_THE_CAP)
        self.publish_article(
            "images-1",
            f'<img src="{html.escape(refused_elsewhere)}" alt="a">',
            # WeChat's lazy image: inline data in src, the address in data-src.
            f'<img src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" '
            f'data-src="{html.escape(placeholder_elsewhere)}">',
            # Zhihu's: no src, the address relative to the page's.
            '<img data-original="../../image?seed=3">',
            f'<img src="//127.0.0.1:{port}/image?seed=4">',
            f'<img src="{html.escape(not_found)}">',
            f'<img src="{html.escape(refused_elsewhere)}" alt="again">',
            f'<img src="{html.escape(not_an_image)}">',
            f'<img src="{html.escape(too_big)}">',
            '<img src="data:image/png;base64,iVBORw0KGgo=">')

        run = self.new_run(arguments=["--images", article])
        result = run.run_to_end()

        # Images that fail do not fail the article.
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertSavedWithCounts(result.stdout, saved=4, failed=3, first_failure="404",
                                   saved_line=self.saved_lines(FILE))
        images = self.saved_images(run.workdir)
        self.assertEqual(len(images), 4)
        sources = self.sources(run.workdir)
        self.assertEqual(len(sources), 9)
        for index, seed in ((0, 1), (1, 2), (2, 3), (3, 4), (5, 1)):
            with self.subTest(image=index):
                self.assertLocal(sources[index], images, image_bytes(seed))
        self.assertEqual(sources[0], sources[5])
        self.assertEqual([sources[index] for index in (4, 6, 7)],
                         [html.escape(url) for url in (not_found, not_an_image, too_big)])
        self.assertEqual(sources[8], "data:image/png;base64,iVBORw0KGgo=")
        requests = self.server_request("image-stats")["requests"]
        self.assertEqual(requests[urllib.parse.urlsplit(refused_elsewhere)[2] + "?"
                                  + urllib.parse.urlsplit(refused_elsewhere)[3]], 1,
                         "the same image was fetched twice")

    def test_without_the_option_nothing_is_fetched_and_the_file_keeps_the_pages_addresses(self):
        source = self.image(seed=1)
        article = self.publish_article("images-2", f'<img src="{html.escape(source)}">')
        run = self.new_run(arguments=[article])
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stdout), (0, self.saved_lines(FILE)),
                         result.stderr)
        self.assertEqual(list(run.files()), [FILE])
        self.assertEqual(self.sources(run.workdir), [html.escape(source)])
        self.assertEqual(self.server_request("image-stats")["requests"], {})

    def test_an_ipv6_image_address_is_written_and_fetched_as_the_page_gives_it(self):
        source = self.world.http6_url("image?seed=61")
        article = self.publish_article("images-ipv6", f'<img src="{source}">')
        for arguments in ([article], ["--images", article]):
            with self.subTest(arguments=arguments[:-1]):
                run = self.new_run(arguments=arguments)
                result = run.run_to_end()
                self.assertEqual(result.returncode, 0, result.stderr)
                [written] = self.sources(run.workdir)
                if "--images" in arguments:
                    self.assertSavedWithCounts(result.stdout, saved=1, failed=0,
                                               saved_line=self.saved_lines(FILE))
                    self.assertLocal(written, self.saved_images(run.workdir), image_bytes(61))
                else:
                    self.assertEqual(written, source)

    def test_at_most_300_images_are_saved(self):
        sources = [self.image(seed=seed, bytes=64) for seed in range(MAX_IMAGES + 1)]
        article = self.publish_article(
            "images-3", *(f'<img src="{html.escape(source)}">' for source in sources))
        run = self.new_run(arguments=["--images", article])
        result = run.run_to_end()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertSavedWithCounts(result.stdout, saved=MAX_IMAGES, failed=1,
                                   saved_line=self.saved_lines(FILE))
        images = self.saved_images(run.workdir)
        self.assertEqual(len(images), MAX_IMAGES)
        written = self.sources(run.workdir)
        for seed in (0, MAX_IMAGES - 1):
            self.assertLocal(written[seed], images, image_bytes(seed, 64))
        self.assertEqual(written[MAX_IMAGES], html.escape(sources[MAX_IMAGES]))

    def test_a_new_save_replaces_the_images_of_the_earlier_one(self):
        output = self.world.new_run_folder() / "笔记 文件夹"
        versions = [
            ([10, 11], {10, 11}),
            ([11, 12, 12], {11, 12}),
            # Nothing in the newest file points into the folder: it goes.
            ([], None),
        ]
        for version, (seeds, kept) in enumerate(versions):
            with self.subTest(version=version):
                article = self.publish_article(
                    "images-4", *(f'<img src="{html.escape(self.image(seed=s))}">' for s in seeds))
                run = self.new_run(arguments=["--images", "-o", str(output), article])
                result = run.run_to_end()
                self.assertEqual(result.returncode, 0, result.stderr)
                if not seeds:
                    # No image, no count of them.
                    self.assertEqual(result.stdout, self.saved_lines(FILE, folder=str(output)))
                self.assertEqual(sorted(p.name for p in output.iterdir()),
                                 sorted([FILE] + ([ASSETS] if kept else [])))
                images = self.saved_images(output)
                self.assertEqual(
                    None if images is None else sorted(images.values()),
                    None if kept is None else sorted(image_bytes(s) for s in kept))
                for source, seed in zip(self.sources(output), seeds):
                    self.assertLocal(source, images, image_bytes(seed))

    def test_a_save_that_cannot_be_committed_changes_nothing(self):
        article = self.publish_article("images-5", f'<img src="{html.escape(self.image(seed=20))}">')
        cases = [
            # A file of the user's stands where the folder goes.
            ("a file named like the folder", {FILE: b"#old\n", ASSETS: b"mine"}),
            # The folder is set aside and the new one put in place before the file fails.
            ("a folder named like the file",
             {FILE: None, f"{FILE}/x": b"x", ASSETS: None, f"{ASSETS}/old.png": b"old"}),
        ]
        for name, entries in cases:
            with self.subTest(case=name):
                run = self.new_run(arguments=["--images", article])
                for path, content in entries.items():
                    if content is None:
                        (run.workdir / path).mkdir()
                    else:
                        run.prepare_file(path, content)
                before = self.tree(run.workdir)
                result = run.run_to_end()
                self.assertEqual(result.returncode, 1, result.stderr)
                _, rest = self.split_output(result.stdout)
                self.assertTrue(rest.startswith(f"{FAILED}{article}：无法保存文件"), rest)
                self.assertEqual(rest.count("\n"), 1, rest)
                self.assertEqual(self.tree(run.workdir), before)

    def tree(self, folder):
        """Every file and folder under folder: relative path to bytes (None for a folder)."""
        return {str(p.relative_to(folder)): (p.read_bytes() if p.is_file() else None)
                for p in sorted(folder.rglob("*"))}

    def test_the_clipboard_loop_saves_images_and_sends_the_cookies_with_them(self):
        cookies = "# Netscape HTTP Cookie File\n127.0.0.1\tFALSE\t/\tFALSE\t0\tip\tfor-images\n"
        article = self.publish_article(
            "images-6", f'<img src="{html.escape(self.image(seed=30))}" alt="一">')
        run = self.new_run(arguments=["--images", "--front-matter", "--cookies", "cookies.txt"])
        run.prepare_file("cookies.txt", cookies)
        output = run.start(article)
        self.assertTrue(output.endswith(PROMPT), output)
        self.assertSavedWithCounts(output[:-len(PROMPT)], saved=1, failed=0)
        stats = self.server_request("image-stats")
        self.assertEqual(stats["last_headers"].get("cookie"), "ip=for-images")
        self.assertEqual(stats["last_headers"].get("referer"), article)
        text = (run.workdir / FILE).read_bytes().decode()
        self.assertTrue(text.startswith(self.world.saved_form("---\ntitle: ")), text)
        self.assertLocal(self.sources(run.workdir)[0], self.saved_images(run.workdir),
                         image_bytes(30))
        self.assertEndsCleanly(run, saved_articles=1)

    def test_the_faithful_converter_points_at_the_same_copies(self):
        article = self.world.http_url("www.bbsmax.com/A/images-7.html")
        saved = self.image(seed=40, referer=article)
        missing = self.image(seed=41, status=404)
        # A picture's image is its source's largest candidate where its <img> has a placeholder.
        small, large = self.image(seed=44), self.image(seed=43)
        self.publish_article(
            "images-7",
            f'<img src="{html.escape(saved)}" alt="一">',
            f'<img src="data:image/gif;base64,R0lGOD" data-src="{html.escape(saved)}">',
            '<img data-original="../../image?seed=42" alt="三">',
            f'<img src="{html.escape(missing)}" alt="四">',
            f'<picture><source srcset="{html.escape(small)} 480w, {html.escape(large)} 960w">'
            '<img src="data:image/gif;base64,R0lGOD" alt="五"></picture>')
        texts = {}
        for options in (["--gfm"], ["--gfm", "--images"]):
            run = self.new_run(arguments=options + [article])
            result = run.run_to_end()
            self.assertEqual(result.returncode, 0, result.stderr)
            texts[len(options)] = (run, (run.workdir / FILE).read_bytes().decode())
        _, remote_text = texts[1]
        run, local_text = texts[2]
        destination = re.compile(r"!\[[^\]]*\]\(([^)\s]+)\)")
        remote = destination.findall(remote_text)
        local = destination.findall(local_text)
        self.assertEqual(remote, [saved, saved, self.image(seed=42), missing, large])
        images = self.saved_images(run.workdir)
        self.assertEqual(len(images), 3)
        for source, seed in zip(local[:3] + local[4:], (40, 40, 42, 43)):
            self.assertLocal(source, images, image_bytes(seed))
        self.assertEqual(local[3], missing)
        # Nothing but the images' destinations differs from the save without images.
        self.assertEqual(destination.sub("", local_text), destination.sub("", remote_text))
