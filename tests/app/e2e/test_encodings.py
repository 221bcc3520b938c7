"""Pages in other encodings than UTF-8 are saved as UTF-8: the charset of the Content-Type header
counts first, then the page's own declaration, and a page without either is read as UTF-8."""

from e2e_case import E2ETestCase
from small_pages import bbsmax_body, bbsmax_title, page

TITLE = "GBK 编码的文章"
FILE = "GBK编码的文章.md"
MARKDOWN = "#GBK编码的文章\n中文内容：编码测试，包含“引号”。\n"
BODY = bbsmax_body("<p>中文内容：编码测试，包含“引号”。</p>")

META_CHARSET = '<meta charset="{}">\n'
META_HTTP_EQUIV = '<meta http-equiv="Content-Type" content="text/html; charset={}">\n'

# (case, encoding of the page's bytes, declaration in the page, charset in the header or None)
CASES = [
    ("GBK named by the header only", "gbk", "", "gbk"),
    ("GBK named by <meta charset> only", "gbk", META_CHARSET.format("gbk"), None),
    ("GB2312 named by <meta http-equiv> only", "gb2312",
     META_HTTP_EQUIV.format("gb2312"), None),
    ("UTF-8 with no declaration anywhere", "utf-8", "", None),
    ("the header's GBK wins over a page that claims UTF-8", "gbk",
     META_CHARSET.format("utf-8"), "gbk"),
    # The text handed to the HTML parser is UTF-8 already: the page's own claim must not make
    # the parser decode it a second time.
    ("the header's UTF-8 wins over a page that claims GBK", "utf-8",
     META_CHARSET.format("gbk"), "utf-8"),
]


class EncodingTest(E2ETestCase):
    def test_pages_are_decoded_by_their_declared_charset(self):
        urls = []
        for index, (_, encoding, declaration, header_charset) in enumerate(CASES):
            markup = page(bbsmax_title(TITLE), BODY, head=declaration)
            path = self.world.publish(f"www.bbsmax.com/A/encoding-{index}.html",
                                      markup.encode(encoding))
            if header_charset is not None:
                path = f"charset/{header_charset}/{path}"
            urls.append(self.world.http_url(path))

        run = self.new_run()
        for (case, *_), url in zip(CASES, urls):
            with self.subTest(case=case):
                (run.workdir / FILE).unlink(missing_ok=True)
                self.assertSaved(run.next_pass(url))
                self.assertFileText(run, FILE, MARKDOWN)
                self.assertEqual(list(run.files()), [FILE])
        self.assertEndsCleanly(run, saved_articles=len(CASES))
