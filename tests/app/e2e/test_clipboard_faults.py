"""A clipboard without text, and a clipboard whose owner never answers, so that whoever asks it
for the text waits: the pass reads them as an empty text (the not-an-article message with an empty
second line), nothing is saved or opened, and the loop goes on to the next article. Each run
saves an article first, so the fault comes in the middle of a session."""

import time

from clip2md_run import NOT_AN_ARTICLE, PROMPT, children_of
from e2e_case import E2ETestCase
from not_html import png_image
from site_articles import CSDN_FILE, CSDN_MARKDOWN, CSDN_PATH

NO_TEXT = NOT_AN_ARTICLE + "\n" + PROMPT
NO_DISPLAY_SERVER = ("无法读取剪切板：DISPLAY 和 WAYLAND_DISPLAY 都未设置，"
                     "没有可连接的 X 显示或 Wayland 合成器\n")

# How long a user may be kept waiting by a clipboard that never answers, in seconds.
HANGING_TOOL_BOUND = 15.0


class ClipboardFaultTest(E2ETestCase):
    def start_with_a_saved_article(self, run):
        self.assertSaved(run.start(self.world.http_url(CSDN_PATH)))
        self.assertFileText(run, CSDN_FILE, CSDN_MARKDOWN)

    def assertReadAsNoText(self, run, output):
        self.assertEqual(output, NO_TEXT)
        self.assertEqual(run.last_stderr, "")
        self.assertEqual(list(run.files()), [CSDN_FILE])

    def test_a_clipboard_that_nobody_owns_reads_as_no_text(self):
        if self.world.windows:
            self.skipTest(self.world.windows.ownerless_clipboard_skip)
        run = self.new_run()
        self.start_with_a_saved_article(run)
        self.assertReadAsNoText(run, run.clear_clipboard_and_press_enter())
        self.assertNextArticleIsSaved(run)
        self.assertEndsCleanly(run, saved_articles=2)

    # xclip answers a request for text with whatever its owner holds: an image must read as no
    # text, not be printed as bytes.
    def test_an_image_on_the_clipboard_reads_as_no_text(self):
        run = self.new_run()
        self.start_with_a_saved_article(run)
        self.world.clipboard.set_data(png_image(), "image/png")
        self.assertReadAsNoText(run, run.press_enter())
        self.assertNextArticleIsSaved(run)
        self.assertEndsCleanly(run, saved_articles=2)

    def test_a_clipboard_tool_that_hangs_is_given_up(self):
        if self.world.windows:
            self.skipTest(self.world.windows.no_clipboard_tool_skip)
        run = self.new_run()
        self.start_with_a_saved_article(run)

        # A request for the text then waits without end for the frozen owner to answer.
        self.world.clipboard.stop_answering()
        started = time.monotonic()
        self.assertReadAsNoText(run, run.press_enter())
        self.assertLess(time.monotonic() - started, HANGING_TOOL_BOUND)
        # Nothing that the program started to ask is left behind.
        self.assertEqual(children_of(run.process.pid), {})

        self.assertNextArticleIsSaved(run)
        self.assertEndsCleanly(run, saved_articles=2)


class NoClipboardTest(E2ETestCase):
    # Over SSH or in a container there is no clipboard at all: each pass says so in one line
    # instead of showing an empty clipboard, and the loop goes on.
    def test_without_a_display_server_each_pass_says_what_is_missing(self):
        if self.world.windows:
            self.skipTest(self.world.windows.no_clipboard_tool_skip)
        run = self.new_run(extra_env={"DISPLAY": None, "WAYLAND_DISPLAY": None})
        self.assertEqual(run.start(self.world.http_url(CSDN_PATH)), NO_DISPLAY_SERVER + PROMPT)
        self.assertEqual(run.press_enter(), NO_DISPLAY_SERVER + PROMPT)
        self.assertEqual(run.last_stderr, "")
        self.assertEqual(run.files(), {})
        self.assertEndsCleanly(run, saved_articles=0)
