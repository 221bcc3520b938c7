"""Downloads that fail: a server that is not there, one that never answers or stalls, one that
answers with something other than HTTP or with headers too large to read, a body too large,
endless redirects. Each pass names the cause, writes nothing, leaves the file that the
article would have replaced as it was, opens no folder, and the loop goes on to the next article.
"""

import time

from e2e_case import E2ETestCase
from site_articles import CSDN_FILE, CSDN_PATH

EARLIER_FILE = "an earlier article of the same name\n"
MARKER = "blog.csdn.net/"  # in each address, so that the clipboard text is taken for an article
BODY_CAP = 64 << 20  # bytes

# The test-only lowering of every download time limit (connection, stall, whole request), in
# seconds; GRACE covers the program's start and the clipboard hand-over around the download.
TIME_LIMIT = 2
GRACE = 8.0


class DownloadFailureTest(E2ETestCase):
    def assertEachFailsAndTheLoopGoesOn(self, run, cases, within=None):
        """Each case's address fails naming its cause (within the given seconds, if any), and
        the next good article is saved after it."""
        run.prepare_file(CSDN_FILE, EARLIER_FILE)
        for case, url, cause in cases:
            with self.subTest(case=case):
                started = time.monotonic()
                self.assertFailsKeepingTheFolder(run, url, cause)
                if within is not None:
                    self.assertLess(time.monotonic() - started, within)
                self.assertNextArticleIsSaved(run)
        self.assertEqual(run.files(), {CSDN_FILE: EARLIER_FILE.encode()})
        self.assertEndsCleanly(run, saved_articles=len(cases))

    def test_unreachable_oversized_and_endless_downloads_are_given_up(self):
        world = self.world
        over_cap = BODY_CAP + 1
        cases = [
            ("connection refused", world.refused_url(CSDN_PATH), "无法连接到网站"),
            # Refused from its Content-Length, before any of it arrives.
            ("a body over the cap", world.http_url(f"big/{MARKER}?bytes={over_cap}"), "网页太大"),
            # Only the count of bytes received can stop these two.
            ("a body over the cap with no length",
             world.http_url(f"big/{MARKER}?length=0&bytes={over_cap}"), "网页太大"),
            ("a gzip body that inflates past the cap",
             world.http_url(f"gzip-bomb/{MARKER}?bytes={over_cap}"), "网页太大"),
            ("endless redirects", world.http_url(f"redirect-loop/{MARKER}"), "重定向次数过多"),
        ]
        self.assertEachFailsAndTheLoopGoesOn(self.new_run(), cases)

    def test_a_server_that_does_not_speak_http_and_oversized_headers_are_named(self):
        world = self.world
        cases = [
            ("an answer that is not HTTP", world.http_url(f"not-http/{MARKER}"),
             "网站的回答不是 HTTP"),
            ("a header of 1 MB", world.http_url(f"big-headers/{MARKER}?bytes={1 << 20}"),
             "网站发来的响应头太大"),
            ("headers of 1 MB in all",
             world.http_url(f"big-headers/{MARKER}?bytes={1 << 20}&line=200"),
             "网站发来的响应头太大"),
        ]
        self.assertEachFailsAndTheLoopGoesOn(self.new_run(), cases)

    def test_a_stalled_server_is_given_up_within_the_time_limit(self):
        world = self.world
        cases = [
            ("accepts and never answers", world.http_url(f"stall-headers/{MARKER}"), "下载超时"),
            ("stalls in the middle of the body", world.http_url(f"stall-body/{MARKER}"),
             "下载超时"),
        ]
        run = self.new_run(extra_env={"CLIP2MD_TEST_HTTP_TIME_LIMIT": str(TIME_LIMIT)})
        self.assertEachFailsAndTheLoopGoesOn(run, cases, within=TIME_LIMIT + GRACE)
