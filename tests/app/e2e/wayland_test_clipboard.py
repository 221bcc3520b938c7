"""clip2md on a Wayland desktop (sway, headless): the address that a native Wayland program
copied is read with wl-paste, an image reads as no text, and without wl-paste the clipboard is
read through XWayland, or the pass says why it cannot be."""

import os
import shutil

from clip2md_run import NOT_AN_ARTICLE, PROMPT
from e2e_case import E2ETestCase
from not_html import png_image
from site_articles import BBSMAX_FILE, BBSMAX_MARKDOWN, BBSMAX_PATH, CSDN_FILE, CSDN_MARKDOWN
from site_articles import CSDN_PATH

# XWayland hands what native programs copy only to an X window that has the focus; headless
# sway has no X window at all.
NOT_THROUGH_XWAYLAND = ("无法读取剪切板：找不到 wl-paste，请安装 wl-clipboard；"
                        "通过 XWayland 没有读到文字\n")


class WaylandClipboardTest(E2ETestCase):
    def test_an_address_copied_with_wl_copy_is_saved(self):
        run = self.new_run()
        self.assertSaved(run.start(self.world.http_url(CSDN_PATH)))
        self.assertFileText(run, CSDN_FILE, CSDN_MARKDOWN)
        self.assertSaved(run.press_enter(self.world.http_url(BBSMAX_PATH)))
        self.assertFileText(run, BBSMAX_FILE, BBSMAX_MARKDOWN)
        self.assertEqual(run.last_stderr, "")
        self.assertEndsCleanly(run, saved_articles=2)

    def test_an_image_on_the_clipboard_reads_as_no_text(self):
        run = self.new_run()
        self.assertSaved(run.start(self.world.http_url(CSDN_PATH)))
        self.world.clipboard.set_data(png_image(), "image/png")
        self.assertEqual(run.press_enter(), NOT_AN_ARTICLE + "\n" + PROMPT)
        self.assertEqual(run.last_stderr, "")
        self.assertEqual(list(run.files()), [CSDN_FILE])
        self.assertNextArticleIsSaved(run)
        self.assertEndsCleanly(run, saved_articles=2)

    def test_without_wl_paste_the_clipboard_is_read_through_xwayland_or_the_pass_says_why(self):
        # Every tool but wl-paste stays within reach.
        tools = self.world.base / "tools-without-wl-paste"
        tools.mkdir(exist_ok=True)
        for tool in ("xclip", "xsel"):
            found = shutil.which(tool)
            if found and not (tools / tool).exists():
                os.symlink(found, tools / tool)
        run = self.new_run(extra_env={"PATH": str(tools)})

        # What a Wayland program copied cannot be had through XWayland: the pass says so.
        self.assertEqual(run.start(self.world.http_url(CSDN_PATH)),
                         NOT_THROUGH_XWAYLAND + PROMPT)
        # What an X program copied can.
        self.world.x_clipboard.set(self.world.http_url(BBSMAX_PATH))
        self.assertSaved(run.press_enter())
        self.assertFileText(run, BBSMAX_FILE, BBSMAX_MARKDOWN)
        self.assertEqual(list(run.files()), [BBSMAX_FILE])
        self.assertEndsCleanly(run, saved_articles=1)
