"""--stdout: the Markdown goes to standard output, byte for byte what the file would hold, and
nothing else does: messages go to standard error, no file is written and no folder opened. The
exit status is as for any run with addresses."""

from clip2md_run import FAILED
from e2e_case import E2ETestCase
from site_articles import (BBSMAX_MARKDOWN, BBSMAX_PATH, CSDN_FILE, CSDN_MARKDOWN, CSDN_PATH,
                           ZHIHU_FILE, ZHIHU_PATH)

MISSING_PAGE = "blog.csdn.net/qq_39487/article/details/404.html"
NO_TITLE = "网页中找不到文章标题"


class StdoutTest(E2ETestCase):
    def saved_file(self, arguments, name):
        """What a run of arguments without --stdout writes into the file name."""
        run = self.new_run(arguments=arguments)
        self.assertEqual(run.run_to_end().returncode, 0)
        return (run.workdir / name).read_bytes().decode()

    def assertOnlyMarkdownOut(self, arguments, expected):
        run = self.new_run(arguments=["--stdout", *arguments])
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(result.stdout, expected)
        self.assertEqual(run.files(), {})
        self.assertEqual(run.folder_openings(0), [])

    def test_the_markdown_is_what_the_file_would_hold(self):
        csdn, zhihu = self.world.http_url(CSDN_PATH), self.world.http_url(ZHIHU_PATH)
        self.assertOnlyMarkdownOut([csdn], self.world.saved_form(CSDN_MARKDOWN))
        # (case, arguments, the file that the same run without --stdout writes)
        cases = [
            ("the faithful converter", ["--gfm", zhihu], ZHIHU_FILE),
            ("another table site", [zhihu], ZHIHU_FILE),
            ("the faithful converter on a code-heavy page", ["--gfm", csdn], CSDN_FILE),
        ]
        for case, arguments, name in cases:
            with self.subTest(case=case):
                self.assertOnlyMarkdownOut(arguments, self.saved_file(arguments, name))

    def test_failures_go_to_standard_error_and_the_other_articles_still_come_out(self):
        missing = self.world.http_url(MISSING_PAGE)
        run = self.new_run(arguments=["--stdout", "你好", missing,
                                      self.world.http_url(BBSMAX_PATH)])
        result = run.run_to_end()
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, self.world.saved_form(BBSMAX_MARKDOWN))
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 2, result.stderr)
        self.assertTrue(lines[0].startswith("参数不是支持的网站的文章网址：你好"), lines[0])
        self.assertTrue(lines[1].startswith(f"{FAILED}{missing}：{NO_TITLE}"), lines[1])
        self.assertEqual(run.files(), {})
