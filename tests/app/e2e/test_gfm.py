"""--gfm: the body is written by the faithful converter (CommonMark with GitHub's tables), with
addresses resolved against where the page was found in the end, and the title line is a heading
that a CommonMark reader reads as one; the file's name, its front matter and the program's
messages are what they are without the option."""

import urllib.parse
from pathlib import Path

import yaml

from clip2md_run import FAILED
from commonmark_reader import as_html
from e2e_case import E2ETestCase
from site_articles import (BBSMAX_FILE, CNBLOGS_FILE, CNBLOGS_PATH, CSDN_FILE, CSDN_PATH, SITES,
                           WECHAT_FILE, WECHAT_PATH, ZHIHU_FILE, ZHIHU_PATH)
from small_pages import bbsmax_body, bbsmax_title, page

# A table's separator row: a cell of dashes for each column, alignment colons allowed.
SEPARATOR_ROW = r"\n\|? *:?-{3,}:? *(\| *:?-{3,}:? *)+\|?\n"

# (file, what the body holds that only the faithful converter writes, patterns it must match,
# what it must not hold): code fenced with its language, its entities decoded and its lines apart,
# links and images as Markdown, tables with a separator row, ordered lists numbered, quotations,
# and nothing of the page outside the body.
FAITHFUL_PARTS = [
    (CSDN_FILE,
     ["详细说明见[cppreference 文档](https://en.cppreference.com/w/cpp/memory)。",
      "```cpp\n#include <memory>\nint main() {\n    auto p = std::make_shared<int>(42);\n",
      "\n![在这里插入图片描述](https://img-blog.csdnimg.cn/20200810101230123.png)\n",
      "\n> 注意：不要用同一个裸指针初始化两个 "],
     [],
     ["<img", "&lt;", "相关推荐"]),
    (BBSMAX_FILE,
     ["\n1. 找到 PID\n2. 用 `kill` 结束进程\n",
      "```bash\nss -lntp | grep :8080\n```\n"],
     [r"\n\|? *命令 *\| *所属软件包 *\|?" + SEPARATOR_ROW
      + r"\|? *ss *\| *iproute2 *\|?\n\|? *lsof *\| *lsof *\|?\n"],
     ["|------"]),
    (CNBLOGS_FILE,
     ["```bash\ngit checkout main\ngit merge --no-ff feature/login\n```\n",
      "[git-merge 文档](https://git-scm.com/docs/git-merge)",
      "\n> 已经推送到远端的分支不要 rebase。\n", "\n---\n"],
     [],
     ["<abbr"]),
    (ZHIHU_FILE,
     ["```rust\nlet s1 = String::from(\"hello\");\nlet s2 = s1;\n```\n",
      "![](https://pic4.zhimg.com/v2-1b2c3d4e_r.jpg)", "[The Rust Book](https://link.zhihu.com/"],
     [],
     ["<img", "<figure"]),
    (WECHAT_FILE,
     ["```python\nimport os\nprint(os.listdir(\".\"))\n```\n",
      "\n1. 先在副本上试运行；\n2. 确认*扩展名*没有写错。\n"],
     [],
     ["<pre", "code-snippet"]),
]


# A WeChat original article: the "原创" badge opens the byline, the author has an element of
# their own inside it, and the body area holds the title and the byline above the text.
WECHAT_ORIGINAL_PAGE = Path(__file__).parent / "fixtures" / "wechat_original_article.html"
WECHAT_ORIGINAL_PATH = "mp.weixin.qq.com/s/Rq4TcW8nLb2VfK6xJm0pZa.html"
WECHAT_ORIGINAL_FILE = "Shell脚本里的三个坑.md"


def title_line(markdown):
    return markdown.split("\n", 1)[0] + "\n"


# The --gfm title line of each site's file: the page's title whole, on one line, as a heading
# (the default title line holds the title as filtered for the file's name).
HEADINGS = {
    CSDN_FILE: "# C++ 智能指针：shared_ptr 与 unique_ptr 详解\n",
    BBSMAX_FILE: "# Linux 下查看端口占用的几种方法\n",
    CNBLOGS_FILE: "# Git 分支合并策略小结\n",
    ZHIHU_FILE: "# Rust 所有权入门：move 与 borrow\n",
    WECHAT_FILE: "# 用 Python 批量重命名文件\n",
}


def through_redirect(world, target):
    """An address, with the bbsmax site marker in its path, that redirects to target (whose colons
    are percent-encoded, so that the address taken out of the text is the redirecting one)."""
    return world.http_url("redirect/www.bbsmax.com/?to=" + urllib.parse.quote(target, safe="/"))


class GfmTest(E2ETestCase):
    def read_saved(self, folder, name):
        return (folder / name).read_bytes().decode("utf-8").replace(self.world.line_end, "\n")

    def test_each_sites_body_is_written_faithfully_under_the_same_name_and_title_line(self):
        run = self.new_run(arguments=["--gfm", "-o", "out"]
                           + [self.world.http_url(path) for _, path, _, _ in SITES])
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stdout),
                         (0, self.saved_lines(*[name for _, _, name, _ in SITES], folder="out")),
                         result.stderr)
        folder = run.workdir / "out"
        self.assertEqual(sorted(p.name for p in folder.iterdir()),
                         sorted(name for _, _, name, _ in SITES))
        for name, present, patterns, absent in FAITHFUL_PARTS:
            with self.subTest(file=name):
                content = self.read_saved(folder, name)
                # The title as a heading, then a blank line so that the body's first block stays
                # a block of its own.
                heading = HEADINGS[name]
                self.assertTrue(content.startswith(heading + "\n"), content)
                self.assertNotEqual(content[len(heading) + 1], "\n", content)
                html = as_html(content)
                self.assertTrue(html.startswith(f"<h1>{heading[2:-1]}</h1>\n<"), html)
                self.assertTrue(content.endswith("\n") and not content.endswith("\n\n"), content)
                for part in present:
                    self.assertIn(part, content)
                for pattern in patterns:
                    self.assertRegex(content, pattern)
                for part in absent:
                    self.assertNotIn(part, content)

    def test_relative_addresses_are_resolved_against_the_address_after_redirects(self):
        body = ('<p><a href="next.html">下一篇</a> <a href="/top?a=1#b">首页</a> '
                '<a href="//cdn.example/x.html">镜像</a></p>\n'
                '<p><img src="../img/a.png" alt="图"> '
                '<img src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" data-src="lazy/b.jpg" '
                'alt="懒"></p>')
        final = self.world.publish("www.bbsmax.com/A/moved/gfm-links.html",
                                   page(bbsmax_title("相对地址"), bbsmax_body(body)))
        final_url = self.world.http_url(final)
        run = self.new_run(arguments=["--gfm", through_redirect(self.world, final_url)])
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stdout), (0, self.saved_lines("相对地址.md")),
                         result.stderr)
        root = self.world.http_url("")
        self.assertEqual(
            self.read_saved(run.workdir, "相对地址.md"),
            "# 相对地址\n\n"
            f"[下一篇]({root}www.bbsmax.com/A/moved/next.html) [首页]({root}top?a=1#b) "
            "[镜像](http://cdn.example/x.html)\n\n"
            f"![图]({root}www.bbsmax.com/A/img/a.png) "
            f"![懒]({root}www.bbsmax.com/A/moved/lazy/b.jpg)\n")

    def test_front_matter_is_the_same_as_without_the_option(self):
        addresses = [self.world.http_url(path) for _, path, _, _ in SITES]
        marker = "---\n"
        matters = {}
        for arguments in (["--front-matter"], ["--front-matter", "--gfm"]):
            run = self.new_run(arguments=arguments + addresses)
            result = run.run_to_end()
            self.assertEqual((result.returncode, result.stdout),
                             (0, self.saved_lines(*[name for _, _, name, _ in SITES])),
                             result.stderr)
            for _, _, name, markdown in SITES:
                content = self.read_saved(run.workdir, name)
                self.assertTrue(content.startswith(marker), content)
                matter, rest = content[len(marker):].split(marker, 1)
                fields = yaml.safe_load(matter)
                del fields["saved"]  # the time of each save
                matters.setdefault(name, []).append(fields)
                if "--gfm" in arguments:
                    self.assertTrue(rest.startswith(HEADINGS[name] + "\n"), rest)
                else:
                    self.assertTrue(rest.startswith(title_line(markdown)), rest)
        for name, (plain, faithful) in matters.items():
            with self.subTest(file=name):
                self.assertEqual(faithful, plain)

    def test_a_failure_keeps_the_earlier_file_and_the_batch_goes_on(self):
        missing_body = self.world.publish("www.bbsmax.com/A/gfm-no-body.html",
                                          page(bbsmax_title(BBSMAX_FILE[:-3])))
        run = self.new_run(arguments=["--gfm", self.world.http_url(missing_body),
                                      self.world.http_url(CNBLOGS_PATH)])
        run.prepare_file(BBSMAX_FILE, "an earlier save\n")
        result = run.run_to_end()
        self.assertEqual(result.returncode, 1)
        failure, saved = result.stdout.split("\n", 1)
        self.assertTrue(failure.startswith(FAILED), failure)
        self.assertEqual(saved, self.saved_lines(CNBLOGS_FILE))
        self.assertEqual((run.workdir / BBSMAX_FILE).read_bytes(), b"an earlier save\n")
        self.assertEqual(sorted(run.files()), sorted([BBSMAX_FILE, CNBLOGS_FILE]))

    def test_the_clipboard_loop_saves_faithfully_and_opens_nothing_with_no_open(self):
        run = self.new_run(arguments=["--gfm", "--no-open"])
        self.assertSaved(run.start(self.world.http_url(CSDN_PATH)))
        self.assertSaved(run.press_enter(self.world.http_url(ZHIHU_PATH)))
        self.assertIn("```cpp\n", self.read_saved(run.workdir, CSDN_FILE))
        self.assertIn("```rust\n", self.read_saved(run.workdir, ZHIHU_FILE))
        self.assertEndsCleanly(run, saved_articles=0)

    def test_a_wechat_body_holding_the_title_and_byline_says_them_once(self):
        # (page, file, author, the whole faithful file after its front matter)
        cases = [
            (WECHAT_ORIGINAL_PATH, WECHAT_ORIGINAL_FILE, "王芳",
             "# Shell 脚本里的三个坑\n\n写了十年脚本，下面三个错误还是最常见。\n\n## 变量不加引号\n\n"
             "文件名里有空格时，`rm $f` 会删错文件。\n"),
            (WECHAT_PATH, WECHAT_FILE, "小明", None),
        ]
        self.world.publish(WECHAT_ORIGINAL_PATH, WECHAT_ORIGINAL_PAGE.read_bytes())
        run = self.new_run(arguments=["--gfm", "--front-matter"]
                           + [self.world.http_url(path) for path, _, _, _ in cases])
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stdout),
                         (0, self.saved_lines(*[name for _, name, _, _ in cases])), result.stderr)
        for _, name, author, whole in cases:
            with self.subTest(file=name):
                matter, rest = self.read_saved(run.workdir, name)[len("---\n"):].split("---\n", 1)
                self.assertEqual(yaml.safe_load(matter)["author"], author)
                heading = HEADINGS.get(name, "")
                if whole is not None:
                    self.assertEqual(rest, whole)
                else:
                    self.assertTrue(rest.startswith(heading + "\n"), rest)
                    self.assertEqual(rest.count(heading[2:-1]), 1, rest)
                    for byline_part in ("小明", "编程日常", "2020-08-09"):
                        self.assertNotIn(byline_part, rest)
