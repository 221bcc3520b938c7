"""What clip2md does with the clipboard text: the not-an-article message, byte for byte, and an
article address that stands inside a sentence.

Every run ends by closing standard input, which must end the program with status 0.
"""

from clip2md_run import NOT_AN_ARTICLE, PROMPT
from e2e_case import E2ETestCase
from site_articles import CSDN_FILE, CSDN_MARKDOWN, CSDN_PATH


class ClipboardTest(E2ETestCase):
    def test_text_without_a_site_marker_is_shown_back_and_nothing_is_saved(self):
        texts = [
            "今天天气不错",
            "第一行\n第二行\n",
            "  前后带空格  ",
            "https://www.jianshu.com/p/5c2a1b7e9d0f",
            # The markers are case-sensitive.
            self.world.http_url("BLOG.CSDN.NET/qq_39487/article/details/107908311.html"),
        ]
        run = self.new_run()
        for text in texts:
            with self.subTest(clipboard=text):
                self.assertEqual(run.next_pass(text),
                                 NOT_AN_ARTICLE + self.world.clipboard_form(text) + "\n" + PROMPT)
        self.assertEqual(run.files(), {})
        self.assertEndsCleanly(run, saved_articles=0)

    def test_address_inside_a_sentence_is_taken_out_and_saved(self):
        url = self.world.http_url(CSDN_PATH)
        sentences = [
            f"推荐一篇好文：{url} ，值得一读！",
            f"标题：C++ 智能指针\n链接：{url}\n来源：CSDN",
            f"先看 {self.world.http_url('index.html')} 再看{url}",
            # The address starts at the last scheme before the marker.
            f"跳转{self.world.refused_url('jump?to=')}{url}",
        ]
        run = self.new_run()
        for sentence in sentences:
            with self.subTest(clipboard=sentence):
                (run.workdir / CSDN_FILE).unlink(missing_ok=True)
                self.assertSaved(run.next_pass(sentence))
                self.assertFileText(run, CSDN_FILE, CSDN_MARKDOWN)
        self.assertEndsCleanly(run, saved_articles=len(sentences))
