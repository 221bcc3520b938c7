"""How clip2md fetches: certificate checks, redirects, compressed answers."""

import base64
import urllib.parse

from e2e_case import E2ETestCase
from site_articles import (CSDN_FILE, CSDN_MARKDOWN, CSDN_PATH, ZHIHU_FILE, ZHIHU_MARKDOWN,
                           ZHIHU_PATH)

EARLIER_FILE = "an earlier article of the same name\n"
UNTRUSTED = "安全连接失败，网站的证书不受信任或握手出错"
OTHER_SCHEME = "网页被重定向到不支持的协议，只支持 http 和 https"


def redirect_to(world, target):
    """An address, with the CSDN site marker in its path, that redirects to target. The target's
    colons are percent-encoded (the server decodes them), so that the address taken from the
    clipboard is the redirecting one: it starts at the last scheme before the site marker."""
    return world.http_url("redirect/blog.csdn.net/?to=" + urllib.parse.quote(target, safe="/"))


class TransportTest(E2ETestCase):
    def assertRefusedKeepingTheEarlierFile(self, run, clipboard_text, cause):
        self.assertFailsKeepingTheFolder(run, clipboard_text, cause)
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
                url = self.world.https_url(CSDN_PATH, certificate)
                self.assertRefusedKeepingTheEarlierFile(run, url, UNTRUSTED)
                self.assertNextArticleIsSaved(run)
        self.assertEndsCleanly(run, saved_articles=len(certificates))

    def test_https_is_refused_when_the_test_ca_is_not_trusted(self):
        if self.world.windows:
            self.skipTest(self.world.windows.untrusted_ca_skip)
        run = self.new_run(ca_bundle=False)
        run.prepare_file(CSDN_FILE, EARLIER_FILE)
        self.assertRefusedKeepingTheEarlierFile(run, self.world.https_url(CSDN_PATH), UNTRUSTED)
        self.assertNextArticleIsSaved(run)
        self.assertEndsCleanly(run, saved_articles=1)

    def test_redirects_to_schemes_other_than_http_are_refused(self):
        world = self.world
        page_file = world.root / CSDN_PATH
        inline_page = base64.b64encode(page_file.read_bytes()).decode()
        targets = [
            # The very page on disk, and the page itself inline: following would save it.
            f"file://{page_file}",
            f"data:text/html;base64,{inline_page}",
            # Nothing listens there: following would fail for another cause.
            f"ftp://127.0.0.1:{world.refused_port}/{CSDN_PATH}",
            f"dict://127.0.0.1:{world.refused_port}/d:article",
            "mailto:editor@example.invalid",
            "clip2md-no-such-scheme://localhost/article",
        ]
        run = self.new_run()
        run.prepare_file(CSDN_FILE, EARLIER_FILE)
        for target in targets:
            with self.subTest(target=target[:60]):
                self.assertRefusedKeepingTheEarlierFile(run, redirect_to(world, target),
                                                        OTHER_SCHEME)
                self.assertNextArticleIsSaved(run)
        self.assertEndsCleanly(run, saved_articles=len(targets))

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
