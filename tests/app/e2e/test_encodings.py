"""Pages in other encodings than UTF-8 are saved as UTF-8: the charset of the Content-Type header
counts first, then the page's own declaration, and a page without either is read as UTF-8; a
byte-order mark (UTF-8 or UTF-16) comes before all of them.
A charset that is unknown is passed over; bytes that are invalid in the charset used become
U+FFFD, so that even a page whose declaration is wrong is saved as valid UTF-8."""


from e2e_case import E2ETestCase
from small_pages import bbsmax_body, bbsmax_title, page

TITLE = "GBK 编码的文章"
FILE = "GBK编码的文章.md"
MARKDOWN = "#GBK编码的文章\n中文内容：编码测试，包含“引号”。\n"
BODY = bbsmax_body("<p>中文内容：编码测试，包含“引号”。</p>")

META_CHARSET = '<meta charset="{}">\n'
META_HTTP_EQUIV = '<meta http-equiv="Content-Type" content="text/html; charset={}">\n'
UNKNOWN = "x-no-such-charset"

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
    ("UTF-8 whose header names an unknown charset", "utf-8", "", UNKNOWN),
    ("UTF-8 whose <meta> names an unknown charset", "utf-8", META_CHARSET.format(UNKNOWN), None),
    # Python's "utf-16" starts with the byte-order mark, which settles the charset as browsers
    # take it, over the header and the page.
    ("UTF-16 with its byte-order mark", "utf-16", META_CHARSET.format("gbk"), "gbk"),
]

# Pages whose declaration is wrong, so that their text cannot come out right:
# (case, encoding of the page's bytes, declaration in the page, charset in the header or None,
#  whether the page's text is sure to hold bytes that are invalid in the charset used)
WRONG_CASES = [
    # Every GBK ideograph is a byte pair that is no UTF-8.
    ("GBK whose header claims UTF-8", "gbk", "", "utf-8", True),
    ("GBK whose <meta> claims UTF-8", "gbk", META_CHARSET.format("utf-8"), None, True),
    ("GBK with no declaration anywhere", "gbk", "", None, True),
    # Most UTF-8 byte pairs are valid GBK: the text turns into other ideographs.
    ("UTF-8 whose header claims GBK", "utf-8", "", "gbk", False),
]


class EncodingTest(E2ETestCase):
    def publish_page(self, name, encoding, declaration, header_charset):
        markup = page(bbsmax_title(TITLE), BODY, head=declaration)
        path = self.world.publish(f"www.bbsmax.com/A/{name}.html", markup.encode(encoding))
        if header_charset is not None:
            path = f"charset/{header_charset}/{path}"
        return self.world.http_url(path)

    def test_pages_are_decoded_by_their_declared_charset(self):
        urls = [self.publish_page(f"encoding-{index}", *case[1:])
                for index, case in enumerate(CASES)]
        run = self.new_run()
        for (case, *_), url in zip(CASES, urls):
            with self.subTest(case=case):
                (run.workdir / FILE).unlink(missing_ok=True)
                self.assertSaved(run.next_pass(url))
                self.assertFileText(run, FILE, MARKDOWN)
                self.assertEqual(list(run.files()), [FILE])
        self.assertEndsCleanly(run, saved_articles=len(CASES))

    def test_a_page_with_a_wrong_declaration_is_saved_as_valid_utf8(self):
        urls = [self.publish_page(f"wrong-charset-{index}", *case[1:4])
                for index, case in enumerate(WRONG_CASES)]
        run = self.new_run()
        for (case, *_, has_invalid_bytes), url in zip(WRONG_CASES, urls):
            with self.subTest(case=case):
                self.assertSaved(run.next_pass(url))
                [(name, content)] = run.files().items()
                # Strict decoding: any byte that is not UTF-8 fails the test here.
                text = content.decode("utf-8")
                title_line, _, _ = text.partition(self.world.line_end)
                # The ASCII part of the title survives any of these charsets, and the file is
                # named after the title line.
                self.assertTrue(title_line.startswith("#GBK"), title_line)
                self.assertEqual(name, title_line[1:] + ".md")
                if has_invalid_bytes:
                    self.assertIn("\ufffd", text)
                (run.workdir / name).unlink()
        self.assertEndsCleanly(run, saved_articles=len(WRONG_CASES))

    # A label nobody knows in the header gives way to the page's own correct declaration.
    def test_an_unknown_charset_in_the_header_gives_way_to_the_page_declaration(self):
        url = self.publish_page("unknown-header-charset", "gbk", META_CHARSET.format("gbk"),
                                UNKNOWN)
        run = self.new_run()
        self.assertSaved(run.start(url))
        self.assertFileText(run, FILE, MARKDOWN)
        self.assertEndsCleanly(run, saved_articles=1)
