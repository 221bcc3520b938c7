"""The command line: addresses saved one after the other with an exit status, the output folder,
a clipboard loop that opens no folder, help, version and usage errors."""

import os

from clip2md_run import FAILED, NOT_AN_ARTICLE, PROMPT
from e2e_case import E2ETestCase
from site_articles import (BBSMAX_FILE, BBSMAX_MARKDOWN, BBSMAX_PATH, CNBLOGS_FILE,
                           CNBLOGS_MARKDOWN, CNBLOGS_PATH, CSDN_FILE, CSDN_MARKDOWN, CSDN_PATH)

MISSING_PAGE = "blog.csdn.net/qq_39487/article/details/404.html"
NO_TITLE = "网页中找不到文章标题"
CANNOT_SAVE = "无法保存文件"
NOT_AN_ADDRESS = "参数不是支持的网站的文章网址："
ALL_FIVE_SITES = "（目前支持 CSDN、bbsmax、博客园、知乎专栏、微信公众号）"


class CommandLineTest(E2ETestCase):
    def assertNoFolderOpened(self, run):
        self.assertEqual(run.folder_openings(0), [])

    def test_addresses_are_saved_in_turn_and_the_status_says_whether_all_were(self):
        url = self.world.http_url
        saved_line = self.saved_lines
        csdn_saved = {CSDN_FILE: CSDN_MARKDOWN}
        # (case, arguments, status, standard output, files saved: name to Markdown)
        cases = [
            ("every article saved", [url(CSDN_PATH), f"推荐 {url(BBSMAX_PATH)}，好文"], 0,
             saved_line(CSDN_FILE, BBSMAX_FILE),
             {CSDN_FILE: CSDN_MARKDOWN, BBSMAX_FILE: BBSMAX_MARKDOWN}),
            ("every address of one argument, in order",
             [f"{url(CNBLOGS_PATH)}\n和 {url(CSDN_PATH)}，{url(BBSMAX_PATH)}"], 0,
             saved_line(CNBLOGS_FILE, CSDN_FILE, BBSMAX_FILE),
             {CSDN_FILE: CSDN_MARKDOWN, BBSMAX_FILE: BBSMAX_MARKDOWN,
              CNBLOGS_FILE: CNBLOGS_MARKDOWN}),
            ("a text that names no site", ["你好", url(CSDN_PATH)], 1,
             f"{NOT_AN_ADDRESS}你好{ALL_FIVE_SITES}\n" + saved_line(CSDN_FILE), csdn_saved),
            # The line names the address, and only what the user knows of the page: no selector.
            ("a page without an article", [url(CSDN_PATH), url(MISSING_PAGE)], 1,
             saved_line(CSDN_FILE)
             + f"{FAILED}{url(MISSING_PAGE)}：{NO_TITLE}（网站返回了 HTTP 状态 404）\n",
             csdn_saved),
        ]
        for case, arguments, status, output, saved in cases:
            with self.subTest(case=case):
                run = self.new_run(arguments=arguments)
                result = run.run_to_end()
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(result.stdout, output)
                self.assertNotIn(NOT_AN_ARTICLE, result.stdout)
                self.assertNotIn(PROMPT, result.stdout)
                self.assertEqual(result.stderr, "")
                self.assertEqual(sorted(run.files()), sorted(saved))
                for name, markdown in saved.items():
                    self.assertFileText(run, name, markdown)
                self.assertNoFolderOpened(run)

    def test_the_output_folder_is_made_when_missing_and_an_earlier_file_there_replaced(self):
        for option in (["-o", "saved/文章 夹"], ["--output-dir=saved/文章 夹"]):
            with self.subTest(option=option):
                run = self.new_run(arguments=option + [self.world.http_url(CSDN_PATH)])
                result = run.run_to_end()
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (0, self.saved_lines(CSDN_FILE, folder="saved/文章 夹"), ""))
                self.assertEqual(list(run.files()), ["saved"])
                folder = run.workdir / "saved" / "文章 夹"
                self.assertEqual(os.listdir(folder), [CSDN_FILE])

        run = self.new_run(arguments=["-o", "out", self.world.http_url(CSDN_PATH)])
        (run.workdir / "out").mkdir()
        run.prepare_file(f"out/{CSDN_FILE}", "an earlier save\n")
        self.assertEqual(run.run_to_end().returncode, 0)
        self.assertEqual(os.listdir(run.workdir / "out"), [CSDN_FILE])
        self.assertEqual((run.workdir / "out" / CSDN_FILE).read_bytes().decode(),
                         self.world.saved_form(CSDN_MARKDOWN))

    def test_an_output_folder_that_cannot_be_made_fails_each_article_and_keeps_the_file(self):
        addresses = [self.world.http_url(CSDN_PATH), self.world.http_url(BBSMAX_PATH)]
        run = self.new_run(arguments=["-o", "taken", *addresses])
        run.prepare_file("taken", "a file, not a folder\n")
        before = run.files()
        result = run.run_to_end()
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.splitlines()
        self.assertEqual(len(lines), 2, result.stdout)
        # Each line names its address and the folder as the user gave it.
        for line, address in zip(lines, addresses):
            self.assertTrue(line.startswith(f"{FAILED}{address}：{CANNOT_SAVE}（taken: "), line)
        self.assertEqual(run.files(), before)

    def test_a_file_that_cannot_be_written_is_named_by_the_path_the_user_gave(self):
        run = self.new_run(arguments=["-o", "笔记", self.world.http_url(CSDN_PATH)])
        (run.workdir / "笔记" / CSDN_FILE).mkdir(parents=True)
        result = run.run_to_end()
        self.assertEqual(result.returncode, 1)
        separator = "\\" if self.world.windows else "/"
        self.assertIn(f"{CANNOT_SAVE}（笔记{separator}{CSDN_FILE}: ", result.stdout)
        self.assertNotIn(".tmp", result.stdout)
        self.assertEqual(os.listdir(run.workdir / "笔记"), [CSDN_FILE])

    def test_the_end_of_input_ends_the_prompts_line(self):
        run = self.new_run()
        self.assertEqual(run.start("你好"), NOT_AN_ARTICLE + "你好\n" + PROMPT)
        self.assertEqual(run.end_input(), 0)
        self.assertEqual(run.output_after_last_prompt(), "\n")

    def test_the_clipboard_loop_saves_into_the_output_folder_and_opens_it(self):
        run = self.new_run(arguments=["--output-dir", "文章"])
        self.assertSaved(run.start(self.world.http_url(CSDN_PATH)))
        self.assertEqual(list(run.files()), ["文章"])
        self.assertEqual(os.listdir(run.workdir / "文章"), [CSDN_FILE])
        openings = run.folder_openings(1)
        self.assertEqual([os.path.realpath(call) for call in openings],
                         [os.path.realpath(run.workdir / "文章")])
        self.assertEqual(run.end_input(), 0)

    def test_the_clipboard_loop_with_no_open_never_starts_the_file_manager(self):
        run = self.new_run(arguments=["--no-open"])
        self.assertSaved(run.start(self.world.http_url(CSDN_PATH)))
        self.assertSaved(run.press_enter(self.world.http_url(BBSMAX_PATH)))
        self.assertFileText(run, CSDN_FILE, CSDN_MARKDOWN)
        self.assertFileText(run, BBSMAX_FILE, BBSMAX_MARKDOWN)
        self.assertEndsCleanly(run, saved_articles=0)

    def test_usage_errors_write_nothing_and_contact_no_server(self):
        listener = self.listening_socket()
        address = listener.url(CSDN_PATH)
        # (case, arguments, what standard error names, the same in Chinese)
        cases = [
            ("an unknown option", [address, "--bogus"], "unknown option --bogus",
             "未知选项 --bogus"),
            ("a folder option without its folder", [address, "-o"], "option -o needs a value DIR",
             "选项 -o 需要值 DIR"),
            ("a value given to a flag", ["--no-open=yes", address],
             "option --no-open takes no value", "选项 --no-open 不带值"),
            ("a saved page without its address", ["--page", "saved.html"],
             "option --page needs exactly one ADDRESS, the saved page's address",
             "选项 --page 需要恰好一个网址，即所保存网页的网址"),
            ("a saved page with two addresses", ["--page", "saved.html", address, address],
             "option --page needs exactly one ADDRESS, the saved page's address",
             "选项 --page 需要恰好一个网址，即所保存网页的网址"),
            ("standard output for the clipboard loop", ["--stdout"],
             "option --stdout needs an ADDRESS", "选项 --stdout 需要网址"),
            ("standard output with images", ["--stdout", "--images", address],
             "option --stdout cannot be used with --images", "选项 --stdout 不能与 --images 同用"),
        ]
        # (locale variables, whether they ask for Chinese): the same rule as the help's.
        locales = [({}, False),
                   ({"LC_ALL": "zh_CN.UTF-8"}, True),
                   ({"LC_ALL": None, "LC_MESSAGES": None, "LANG": "zh_TW.UTF-8"}, True),
                   ({"LC_ALL": "en_US.UTF-8", "LANG": "zh_CN.UTF-8"}, False)]
        for case, arguments, error, chinese in cases:
            for variables, in_chinese in locales:
                with self.subTest(case=case, variables=variables):
                    run = self.new_run(extra_env=variables, arguments=arguments)
                    result = run.run_to_end()
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(result.stdout, "")
                    stderr = self.program_stderr(result.stderr)
                    if in_chinese:
                        self.assertEqual(stderr, f"clip2md：{chinese}\n用法：clip2md [选项] [网址...]\n"
                                                 "运行“clip2md --help”查看更多信息。\n")
                    else:
                        self.assertIn(f"clip2md: {error}\n", stderr)
                        self.assertIn("--help", stderr)
                    self.assertEqual(run.files(), {})
                    self.assertFalse(listener.was_contacted())

    def test_help_and_version_go_to_standard_output_and_save_nothing(self):
        listener = self.listening_socket()
        # (arguments, what standard output starts with)
        cases = [
            (["--help", listener.url(CSDN_PATH)], "Usage: clip2md [OPTIONS] [ADDRESS...]\n"),
            (["-h"], "Usage: clip2md "),
            (["--version"], "clip2md "),
            (["-V", listener.url(CSDN_PATH)], "clip2md "),
        ]
        for arguments, start in cases:
            with self.subTest(arguments=arguments):
                run = self.new_run(arguments=arguments)
                result = run.run_to_end()
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertTrue(result.stdout.startswith(start), result.stdout)
                self.assertEqual(run.files(), {})
                self.assertFalse(listener.was_contacted())
        help_text = self.new_run(arguments=["--help"]).run_to_end().stdout
        for option in ("-o, --output-dir DIR", "--no-open", "--front-matter", "--gfm", "--cookies FILE",
                       "--any-site", "--page FILE", "--stdout", "-h, --help",
                       "-V, --version"):
            self.assertIn(f"\n  {option} ", help_text)

    def program_stderr(self, stderr):
        """stderr without wine's own word on the working folder: wine reads the folder's name
        in the locale a case asks for, which this machine need not have, and then starts the
        program in its Windows folder; that is wine's, not the program's."""
        if not self.world.windows:
            return stderr
        return "".join(line for line in stderr.splitlines(keepends=True)
                       if not line.startswith("wine: could not open working directory"))

    def test_help_is_in_chinese_where_the_locale_is(self):
        # (locale variables, what the help starts with)
        cases = [
            ({"LC_ALL": "zh_CN.UTF-8"}, "用法：clip2md [选项] [网址...]\n"),
            ({"LC_ALL": None, "LC_MESSAGES": None, "LANG": "zh_TW.UTF-8"}, "用法：clip2md "),
            ({"LC_ALL": None, "LC_MESSAGES": "zh_CN.UTF-8", "LANG": "en_US.UTF-8"}, "用法："),
            ({"LC_ALL": "en_US.UTF-8", "LANG": "zh_CN.UTF-8"}, "Usage: clip2md "),
        ]
        for variables, start in cases:
            with self.subTest(variables=variables):
                result = self.new_run(extra_env=variables, arguments=["--help"]).run_to_end()
                self.assertEqual((result.returncode, self.program_stderr(result.stderr)), (0, ""))
                self.assertTrue(result.stdout.startswith(start), result.stdout)
                if start.startswith("用法"):
                    self.assertIn("CSDN、bbsmax、博客园、知乎专栏、微信公众号", result.stdout)
                    self.assertIn("\n  --no-config ", result.stdout)
