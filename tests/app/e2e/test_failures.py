"""Pages from which no article can be taken: each pass names the cause, writes nothing, leaves the
files already in the folder as they were, opens no folder, and the loop goes on to the next
article."""


from clip2md_run import FAILED, PROMPT
from e2e_case import E2ETestCase
from not_html import pdf_document, png_image
from site_articles import CSDN_FILE
from small_pages import csdn_body, csdn_title, page

CSDN_TITLE = "C++ 智能指针：shared_ptr 与 unique_ptr 详解"  # the title of CSDN_FILE
EARLIER_FILE = "an earlier article of the same name\n"

NO_TITLE = "网页中找不到文章标题"
NO_BODY = "网页中找不到文章正文"
NOT_HTML = "下载的内容不是网页"


class FailureTest(E2ETestCase):
    def test_pages_without_an_article_keep_existing_files_and_the_loop_goes_on(self):
        world = self.world
        publish = world.publish
        # (case, path on the test server, cause, text the detail must hold; None where the line
        # has no detail: what a page lacks is said in words, never by the selectors looked for)
        cases = [
            ("404 page without the selectors", "blog.csdn.net/qq_39487/article/details/404.html",
             NO_TITLE, "网站返回了 HTTP 状态 404"),
            ("title but no body",
             publish("blog.csdn.net/failures/no-body.html",
                     page(csdn_title(CSDN_TITLE), '<div class="comment-box"></div>')),
             NO_BODY, None),
            ("body but no title",
             publish("blog.csdn.net/failures/no-title.html",
                     page(csdn_body("<p>没有标题的正文</p>"))),
             NO_TITLE, None),
            ("an image", publish("blog.csdn.net/failures/image.png", png_image()), NOT_HTML,
             "image/png"),
            ("a PDF document", publish("blog.csdn.net/failures/paper.pdf", pdf_document()),
             NOT_HTML, "application/pdf"),
            ("an empty body", publish("blog.csdn.net/failures/empty.html", b""), NO_TITLE, ""),
        ]

        run = self.new_run()
        run.prepare_file(CSDN_FILE, EARLIER_FILE)
        for case, path, cause, detail in cases:
            with self.subTest(case=case):
                if detail is None:
                    before = run.files()
                    self.assertEqual(run.next_pass(world.http_url(path)),
                                     FAILED + cause + "\n" + PROMPT)
                    self.assertEqual(run.files(), before)
                else:
                    self.assertFailsKeepingTheFolder(run, world.http_url(path), cause, detail)
                self.assertNextArticleIsSaved(run)
        self.assertEqual(run.files(), {CSDN_FILE: EARLIER_FILE.encode()})
        self.assertEndsCleanly(run, saved_articles=len(cases))

    # An image whose metadata holds the article's markup is still no article: the answer's
    # content type says so before anything is parsed.
    def test_an_image_is_no_article_whatever_its_metadata_holds(self):
        markup = csdn_title("图片里的标题") + csdn_body("<p>图片里的正文</p>")
        path = self.world.publish("blog.csdn.net/failures/markup.png", png_image(markup))
        run = self.new_run()
        self.assertFailsKeepingTheFolder(run, self.world.http_url(path), NOT_HTML, "image/png")
        self.assertEqual(run.files(), {})
        self.assertEndsCleanly(run, saved_articles=0)
