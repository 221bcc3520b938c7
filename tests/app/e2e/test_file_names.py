"""The saved file is named after the filtered title: only ideographs, ASCII letters, digits and
carets stay; a title that keeps none of them names the file after the address instead. A name
too long for the file system is cut at a character boundary; the title line inside the file
keeps the whole title, and the converted body follows it directly."""

from e2e_case import E2ETestCase
from small_pages import bbsmax_body, bbsmax_title, page

PARAGRAPH = "<p>正文</p>"

# (title on the page, body markup, file name, file content)
CASES = [
    ("Hello World! 你好", PARAGRAPH, "HelloWorld你好.md", "#HelloWorld你好\n正文\n"),
    ("a/b\\c:d.e ^_^", PARAGRAPH, "abcde^^.md", "#abcde^^\n正文\n"),
    # A title that keeps nothing names no file: the address's last segment does (this one is
    # published as title-2.html); the title line stays as the filter left it.
    ("！？……", PARAGRAPH, "title2.md", "#\n正文\n"),
    # 1 + 83 × 3 bytes and ".md" fit in 255 bytes; one ideograph more would not.
    ("A" + "长" * 100, PARAGRAPH, "A" + "长" * 83 + ".md", "#A" + "长" * 100 + "\n正文\n"),
    # Text outside every block element is dropped; the file is then the title line alone.
    ("只有标题", "<div>没有段落的文字</div>", "只有标题.md", "#只有标题"),
]


class FileNameTest(E2ETestCase):
    def test_file_is_named_after_the_filtered_title(self):
        urls = []
        for index, (title, body, _, _) in enumerate(CASES):
            path = self.world.publish(f"www.bbsmax.com/A/title-{index}.html",
                                      page(bbsmax_title(title), bbsmax_body(body)))
            urls.append(self.world.http_url(path))
        run = self.new_run()
        saved = {}
        for (title, _, name, content), url in zip(CASES, urls):
            with self.subTest(title=title):
                self.assertSaved(run.next_pass(url))
                self.assertFileText(run, name, content)
                saved[name] = self.world.saved_form(content).encode()
                self.assertEqual(run.files(), saved)
        self.assertEndsCleanly(run, saved_articles=len(CASES))

    def test_an_address_that_keeps_nothing_either_gives_a_fixed_visible_name(self):
        path = self.world.publish("www.bbsmax.com/A/-_-.html",
                                  page(bbsmax_title("ひらがな"), bbsmax_body(PARAGRAPH)))
        run = self.new_run()
        self.assertSaved(run.next_pass(self.world.http_url(path)))
        self.assertFileText(run, "无标题.md", "#\n正文\n")
        self.assertEqual(list(run.files()), ["无标题.md"])
        self.assertEndsCleanly(run, saved_articles=1)
