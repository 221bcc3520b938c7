"""--any-site: an address outside the site table is downloaded as a table site's page is, and
the general article finder takes its title and body; a table site whose selectors miss falls
back to the finder, saying so in one line. Without the option nothing changes: such an address
is no article address, and a changed site's page fails as before."""

import html
import os
import re
import urllib.parse

from clip2md_run import FAILED, NOT_AN_ARTICLE, SAVED
from e2e_case import E2ETestCase
from site_articles import (BBSMAX_FILE, BBSMAX_MARKDOWN, BBSMAX_PATH, CSDN_FILE, CSDN_MARKDOWN,
                           CSDN_PATH)

# A module, not its names: its test case would run a second time in this one.
import test_images

FALLBACK = "按网站的规则找不到文章的标题或正文（网站的版面可能改了），改用通用的正文识别\n"
NO_BODY = "网页中找不到文章正文"
NOT_AN_ADDRESS = "参数不是支持的网站的文章网址："

TITLE = "用 Rust 写命令行工具"
FILE = "用Rust写命令行工具.md"
# What the article says, which must be saved, and what the page around it says, which must not.
ARTICLE_TEXTS = ["命令行工具是 Rust 最顺手的用途之一，编译出的程序只有一个文件，没有运行时依赖。",
                 "参数解析用 clap，它从结构体的定义生成帮助文本和错误信息，省去了手写的麻烦。",
                 "fn main()",
                 "发布时打开链接时优化，程序的体积和启动时间都会明显变小，适合分发给用户。"]
NOISE_TEXTS = ["首页", "归档", "关于我", "热门文章推荐", "评论区", "写下你的评论", "备案号",
               "分享到微博"]


def blog_page():
    """A personal blog's article page, as its theme lays it out: navigation, the article with
    its heading, a sidebar of recommendations, comments and a footer."""
    paragraphs = "\n".join(f"<p>{text}</p>" for text in ARTICLE_TEXTS[:2])
    return f"""<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8">
<title>{TITLE} - 小明的博客</title>
<meta property="og:title" content="{TITLE}">
<meta name="author" content="小明">
</head><body>
<header class="site-header"><nav class="menu"><a href="/">首页</a> <a href="/archives/">归档</a>
<a href="/about/">关于我</a></nav></header>
<div class="container">
<main class="content"><article class="post">
<h1 class="post-title">{TITLE}</h1>
<div class="post-meta">小明 · <time datetime="2024-03-05T10:00:00+08:00">2024-03-05</time></div>
<div class="post-body">
{paragraphs}
<pre><code class="language-rust">fn main() {{
    println!("hello");
}}</code></pre>
<p>{ARTICLE_TEXTS[3]}</p>
</div>
<div class="share">分享到微博</div>
</article>
<section class="comments"><h3>评论区</h3><textarea placeholder="写下你的评论"></textarea>
<ul><li>写得好</li></ul></section>
</main>
<aside class="sidebar"><h3>热门文章推荐</h3><ul><li><a href="/p/1">另一篇文章</a></li>
<li><a href="/p/2">第三篇文章</a></li></ul></aside>
</div>
<footer class="site-footer">© 2024 小明 · 备案号 12345</footer>
</body></html>
"""


class AnySiteTest(E2ETestCase):
    def publish_blog(self, name, content=None):
        return self.world.http_url(self.world.publish(f"blog.example.org/posts/{name}.html",
                                                      content or blog_page()))

    def assertArticleSaved(self, run, name=FILE):
        path = run.workdir / name
        self.assertTrue(path.is_file(), sorted(os.listdir(run.workdir)))
        text = path.read_bytes().decode()
        for expected in ARTICLE_TEXTS:
            self.assertIn(expected, text)
        for noise in NOISE_TEXTS:
            self.assertNotIn(noise, text)
        return text

    def test_an_address_of_any_site_is_saved_by_the_finder_in_both_converters(self):
        url = self.publish_blog("rust-cli")
        # (case, options, how the title line starts)
        for case, options, title_line in [("the exact converter", [], "#用Rust写命令行工具\n"),
                                          ("the faithful converter", ["--gfm"],
                                           "# 用 Rust 写命令行工具\n\n")]:
            with self.subTest(case=case):
                run = self.new_run(arguments=["--any-site", *options, f"推荐一篇：{url}。"])
                result = run.run_to_end()
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (0, f"{SAVED}{FILE}\n", ""))
                self.assertEqual(list(run.files()), [FILE])
                text = self.assertArticleSaved(run)
                self.assertTrue(text.startswith(self.world.saved_form(title_line)), text[:80])
                if options:
                    self.assertIn("```rust", text)

    def test_front_matter_takes_the_pages_title_author_and_address(self):
        url = self.publish_blog("front-matter")
        run = self.new_run(arguments=["--any-site", "--front-matter", "--stdout", url])
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        front = result.stdout.split("---")[1]
        self.assertIn(f'title: "{TITLE}"', front)
        self.assertIn(f'source: "{url}"', front)
        self.assertIn('author: "小明"', front)
        self.assertEqual(run.files(), {})

    def test_without_the_option_the_address_is_no_article_address(self):
        text = self.publish_blog("not-a-table-site")
        run = self.new_run(arguments=[text])
        result = run.run_to_end()
        self.assertEqual(result.returncode, 1)
        self.assertTrue(result.stdout.startswith(NOT_AN_ADDRESS + text), result.stdout)
        self.assertEqual(run.files(), {})

    def test_the_clipboard_loop_saves_any_site_table_sites_and_names_other_texts(self):
        blog = self.publish_blog("loop")
        run = self.new_run(arguments=["--any-site"])
        self.assertSaved(run.start(blog))
        self.assertSaved(run.press_enter(self.world.http_url(CSDN_PATH)))
        self.assertFileText(run, CSDN_FILE, CSDN_MARKDOWN)
        self.assertEqual(run.press_enter("没有网址的文字"), NOT_AN_ARTICLE + "没有网址的文字\n"
                         + "按任意键继续 ")
        self.assertFailedBecause(run, run.press_enter(self.world.http_url("blog.example.org/gone")),
                                 NO_BODY, "网站返回了 HTTP 状态 404")
        self.assertArticleSaved(run)
        self.assertEqual(sorted(run.files()), sorted([FILE, CSDN_FILE]))
        self.assertEndsCleanly(run, saved_articles=2)

    def test_a_table_site_whose_selectors_miss_falls_back_to_the_finder_and_says_so(self):
        # The site's new layout, a blog theme's: neither of the classes its selectors look for.
        url = self.world.http_url(self.world.publish("www.bbsmax.com/A/changed.html",
                                                     blog_page()))
        run = self.new_run(arguments=["--any-site", url])
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, f"{FALLBACK}{SAVED}{FILE}\n", ""))
        self.assertArticleSaved(run)

        # Without the option the page fails as it always has, and nothing is written.
        run = self.new_run(arguments=[url])
        result = run.run_to_end()
        self.assertEqual(result.returncode, 1)
        self.assertTrue(result.stdout.startswith(FAILED), result.stdout)
        self.assertNotIn("通用", result.stdout)
        self.assertEqual(run.files(), {})

    def test_a_table_site_whose_selectors_find_the_article_is_saved_as_without_the_option(self):
        url = self.world.http_url(BBSMAX_PATH)
        run = self.new_run(arguments=["--any-site", url])
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, f"{SAVED}{BBSMAX_FILE}\n", ""))
        self.assertFileText(run, BBSMAX_FILE, BBSMAX_MARKDOWN)

    def test_a_saved_page_of_any_site_is_read_instead_of_downloaded(self):
        listener = self.listening_socket()
        run = self.new_run(arguments=["--any-site", "--gfm", "--page", "saved.html",
                                      listener.url("blog.example.org/posts/saved.html")])
        run.prepare_file("saved.html", blog_page().replace(
            "<p>参数解析", '<p><a href="../tags/clap.html">clap</a> 参数解析'))
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, f"{SAVED}{FILE}\n", ""))
        text = self.assertArticleSaved(run)
        # The page's links are meant relative to the address given.
        self.assertIn(f"]({listener.url('blog.example.org/tags/clap.html')})", text)
        self.assertFalse(listener.was_contacted())

    def test_the_images_of_any_sites_article_are_saved_beside_it(self):
        url = self.world.http_url("blog.example.org/posts/images.html")
        image = self.world.http_url("image?" + urllib.parse.urlencode({"seed": 21, "referer": url}))
        self.world.publish("blog.example.org/posts/images.html", blog_page().replace(
            "<p>发布时", f'<p><img src="{html.escape(image)}" alt="截图"></p>\n<p>发布时'))
        run = self.new_run(arguments=["--any-site", "--images", url])
        result = run.run_to_end()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn(f"{SAVED}{FILE}\n图片：保存了 1 张，失败 0 张\n", result.stdout)
        text = self.assertArticleSaved(run)
        sources = re.findall(r'<img[^>]*? src="([^"]*)"', text)
        self.assertEqual(len(sources), 1, text)
        name = sources[0].rpartition("/")[2]
        self.assertEqual((run.workdir / "用Rust写命令行工具.assets" / name).read_bytes(),
                         test_images.image_bytes(21))
