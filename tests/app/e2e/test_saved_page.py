"""--page: the page comes from a file saved from the browser, not from the network. The one
address given is the page's address: it picks the site, resolves the page's links and images,
and is the Referer of its images; the file's charset is told as a download's is. A file that
cannot be read is named, and nothing is written."""

import html
import re
from pathlib import Path

from clip2md_run import FAILED
from e2e_case import E2ETestCase
from site_articles import (BBSMAX_FILE, BBSMAX_MARKDOWN, BBSMAX_PATH, CSDN_FILE, CSDN_MARKDOWN,
                           CSDN_PATH, WECHAT_FILE, WECHAT_MARKDOWN, WECHAT_PATH)
from small_pages import bbsmax_body, bbsmax_title, page

# A module, not its names: its test case would run a second time in this one.
import test_images

SITE_PAGES = Path(__file__).parent / "fixtures" / "sites"
SAVED = "saved page.html"
CANNOT_READ = "无法读取保存的网页"

TITLE = "GBK 编码的文章"
FILE = "GBK编码的文章.md"
MARKDOWN = "#GBK编码的文章\n中文内容：编码测试，包含“引号”。\n"
BODY = bbsmax_body("<p>中文内容：编码测试，包含“引号”。</p>")


def encoded_page(encoding, head="", bom=b""):
    return bom + page(bbsmax_title(TITLE), BODY, head=head).encode(encoding)


class SavedPageTest(E2ETestCase):
    def run_saved(self, content, address, options=()):
        run = self.new_run(arguments=[*options, "--page", SAVED, address])
        run.prepare_file(SAVED, content)
        return run, run.run_to_end()

    def test_a_table_sites_saved_page_is_saved_as_its_download_is_and_nothing_is_fetched(self):
        listener = self.listening_socket()
        # The address's site picks the selectors; its server is never asked for the page.
        for path, name, markdown in [(CSDN_PATH, CSDN_FILE, CSDN_MARKDOWN),
                                     (BBSMAX_PATH, BBSMAX_FILE, BBSMAX_MARKDOWN),
                                     (WECHAT_PATH, WECHAT_FILE, WECHAT_MARKDOWN)]:
            with self.subTest(site=path):
                run, result = self.run_saved((SITE_PAGES / path).read_bytes(), listener.url(path))
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (0, self.saved_lines(name), ""))
                self.assertEqual(sorted(run.files()), sorted([SAVED, name]))
                self.assertFileText(run, name, markdown)
                self.assertEqual(run.folder_openings(0), [])
        self.assertFalse(listener.was_contacted())

    def test_the_charset_is_the_byte_order_marks_then_the_pages_own_then_utf8(self):
        # (case, the file's bytes)
        cases = [
            ("GBK named by <meta charset>", encoded_page("gbk", '<meta charset="gbk">\n')),
            ("GB2312 named by <meta http-equiv>", encoded_page(
                "gb2312",
                '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">\n')),
            ("UTF-8 with no declaration", encoded_page("utf-8")),
            ("a UTF-8 byte-order mark over a <meta> that claims GBK",
             encoded_page("utf-8", '<meta charset="gbk">\n', bom=b"\xef\xbb\xbf")),
        ]
        address = self.world.http_url("www.bbsmax.com/A/saved-charset.html")
        for case, content in cases:
            with self.subTest(case=case):
                run, result = self.run_saved(content, address)
                self.assertEqual((result.returncode, result.stdout), (0, self.saved_lines(FILE)),
                                 result.stderr)
                self.assertFileText(run, FILE, MARKDOWN)

    def test_the_address_resolves_links_and_images_and_is_their_referer(self):
        address = self.world.http_url("www.bbsmax.com/A/saved/relative.html")
        image = "../../../image?" + html.escape(f"seed=9&referer={address}")
        content = page(bbsmax_title("相对地址"), bbsmax_body(
            f'<p>见<a href="../other.html">另一篇</a>。</p><p><img src="{image}" alt="图"></p>'))
        run, result = self.run_saved(content, address, ["--gfm", "--images"])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        text = (run.workdir / "相对地址.md").read_bytes().decode()
        self.assertIn(f"]({self.world.http_url('www.bbsmax.com/A/other.html')})", text)
        # The image server refuses any other Referer than the article's address.
        sources = re.findall(r"!\[图\]\(([^)]*)\)", text)
        self.assertEqual(len(sources), 1, text)
        _, _, name = sources[0].partition("/")
        self.assertEqual((run.workdir / "相对地址.assets" / name).read_bytes(),
                         test_images.image_bytes(9))

    def test_a_file_that_cannot_be_read_is_named_and_an_earlier_save_kept(self):
        address = self.world.http_url(BBSMAX_PATH)
        # (case, what stands at the page's path: None for nothing, "" for a folder)
        for case, content, detail in [("a missing file", None, "no such file"),
                                      ("a folder", "", "not a file")]:
            with self.subTest(case=case):
                run = self.new_run(arguments=["--page", SAVED, address])
                run.prepare_file(BBSMAX_FILE, "an earlier save\n")
                if content == "":
                    (run.workdir / SAVED).mkdir()
                before = run.files()
                result = run.run_to_end()
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout,
                                 f"{FAILED}{address}：{CANNOT_READ}（{SAVED}: {detail}）\n")
                self.assertEqual(run.files(), before)
