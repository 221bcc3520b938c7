"""How clip2md fetches: certificate checks, redirects, compressed answers."""

from e2e_case import E2ETestCase
from site_articles import (CSDN_FILE, CSDN_MARKDOWN, CSDN_PATH, ZHIHU_FILE, ZHIHU_MARKDOWN,
                           ZHIHU_PATH)

EARLIER_FILE = "an earlier article of the same name\n"


def redirect_to(world, target):
    """An address that redirects to target. The colon of the target's scheme is percent-encoded
    (the server decodes it), so that the address taken from the clipboard is the redirecting one:
    it starts at the last scheme before the site marker."""
    return world.http_url("redirect?to=" + target.replace("://", "%3A//", 1))


class TransportTest(E2ETestCase):
    def assertRefusedKeepingTheEarlierFile(self, run, output):
        self.assertFailedWithMessage(run, output)
        self.assertEqual(run.files(), {CSDN_FILE: EARLIER_FILE.encode()})

    def test_https_page_is_saved_when_the_test_ca_is_trusted(self):
        run = self.new_run()
        self.assertSaved(run.start(self.world.https_url(ZHIHU_PATH)))
        self.assertFileText(run, ZHIHU_FILE, ZHIHU_MARKDOWN)
        self.assertEndsCleanly(run, saved_articles=1)

    def test_https_is_refused_for_certificates_the_trusted_ca_does_not_vouch_for(self):
        # Each server presents a certificate of make_certs.sh for a page that would otherwise
        # be saved over the earlier file.
        certificates = ["self-signed", "expired", "wrong-host"]
        run = self.new_run()
        run.prepare_file(CSDN_FILE, EARLIER_FILE)
        for certificate in certificates:
            with self.subTest(certificate=certificate):
                output = run.next_pass(self.world.https_url(CSDN_PATH, certificate))
                self.assertRefusedKeepingTheEarlierFile(run, output)
        self.assertEndsCleanly(run, saved_articles=0)

    def test_https_is_refused_when_the_test_ca_is_not_trusted(self):
        run = self.new_run(ca_bundle=False)
        run.prepare_file(CSDN_FILE, EARLIER_FILE)
        self.assertRefusedKeepingTheEarlierFile(run, run.start(self.world.https_url(CSDN_PATH)))
        self.assertEndsCleanly(run, saved_articles=0)

    def test_redirect_to_a_scheme_other_than_http_is_refused(self):
        # The target is the very page on disk: following the redirect would save it.
        url = redirect_to(self.world, f"file://{self.world.root / CSDN_PATH}")
        run = self.new_run()
        run.prepare_file(CSDN_FILE, EARLIER_FILE)
        self.assertRefusedKeepingTheEarlierFile(run, run.start(url))
        self.assertEndsCleanly(run, saved_articles=0)

    def test_redirects_over_http_and_https_and_compressed_pages_are_saved(self):
        world = self.world
        cases = [
            ("redirect to http", redirect_to(world, world.http_url(CSDN_PATH))),
            ("redirect to https", redirect_to(world, world.https_url(CSDN_PATH))),
            ("gzip-compressed page", world.http_url(f"gzip/{CSDN_PATH}")),
        ]
        run = self.new_run()
        for case, url in cases:
            with self.subTest(case=case):
                (run.workdir / CSDN_FILE).unlink(missing_ok=True)
                self.assertSaved(run.next_pass(url))
                self.assertFileText(run, CSDN_FILE, CSDN_MARKDOWN)
        self.assertEndsCleanly(run, saved_articles=len(cases))
