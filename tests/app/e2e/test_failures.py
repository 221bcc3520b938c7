"""Articles that cannot be saved: each pass reports the cause, writes nothing, leaves the files
already in the folder as they were, opens no folder, and the loop goes on to the next article."""

from e2e_case import E2ETestCase
from site_articles import CSDN_FILE, CSDN_MARKDOWN, CSDN_PATH
from small_pages import csdn_body, csdn_title, page

CSDN_TITLE = "C++ 智能指针：shared_ptr 与 unique_ptr 详解"  # the title of CSDN_FILE
EARLIER_FILE = "an earlier article of the same name\n"
FOLDER_TITLE = "目录冲突"


class FailureTest(E2ETestCase):
    def test_failed_articles_keep_existing_files_and_the_loop_goes_on(self):
        world = self.world
        no_body = world.publish("blog.csdn.net/failures/no-body.html",
                                page(csdn_title(CSDN_TITLE), '<div class="comment-box"></div>'))
        no_title = world.publish("blog.csdn.net/failures/no-title.html",
                                 page(csdn_body("<p>没有标题的正文</p>")))
        folder_in_the_way = world.publish(
            "blog.csdn.net/failures/folder.html",
            page(csdn_title(FOLDER_TITLE), csdn_body("<p>正文</p>")))
        cases = [
            ("connection refused", world.refused_url(CSDN_PATH)),
            ("404 page without the selectors",
             world.http_url("blog.csdn.net/qq_39487/article/details/404.html")),
            ("title but no body", world.http_url(no_body)),
            ("body but no title", world.http_url(no_title)),
            ("endless redirects", world.http_url("redirect-loop?blog.csdn.net/")),
            ("a folder holds the file's name", world.http_url(folder_in_the_way)),
        ]

        run = self.new_run()
        run.prepare_file(CSDN_FILE, EARLIER_FILE)
        (run.workdir / f"{FOLDER_TITLE}.md").mkdir()
        run.prepare_file(f"{FOLDER_TITLE}.md/keep.txt", "inside the folder\n")
        before = run.files()

        for case, url in cases:
            with self.subTest(case=case):
                self.assertFailedWithMessage(run, run.next_pass(url))
                self.assertEqual(run.files(), before)
                self.assertEqual((run.workdir / f"{FOLDER_TITLE}.md/keep.txt").read_text(),
                                 "inside the folder\n")

        # The loop is still there: the next article is saved over the earlier file.
        self.assertSaved(run.press_enter(world.http_url(CSDN_PATH)))
        self.assertFileText(run, CSDN_FILE, CSDN_MARKDOWN)
        self.assertEndsCleanly(run, saved_articles=1)
