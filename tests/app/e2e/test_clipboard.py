"""What clip2md does with the clipboard text: the not-an-article message, byte for byte, and an
article address that stands inside a sentence.

Every run ends by closing standard input, which must end the program with status 0.
"""

import subprocess
import sys
import tempfile
import time
from pathlib import Path

from clip2md_run import NOT_AN_ARTICLE, PROMPT
from e2e_case import E2ETestCase
from site_articles import CSDN_FILE, CSDN_MARKDOWN, CSDN_PATH


HERE = Path(__file__).resolve().parent
DISPLAY_END_TIMEOUT = 10.0  # seconds for a display to end once its test run is gone


def is_running(pid):
    """Whether the process runs: it exists and has not ended (a zombie has)."""
    try:
        state = Path(f"/proc/{pid}/stat").read_text().rpartition(")")[2].split()[0]
    except (FileNotFoundError, ProcessLookupError):
        return False
    return state != "Z"


class ClipboardTest(E2ETestCase):
    def test_a_killed_test_run_takes_its_display_with_it(self):
        # A run killed outright runs none of its clean-up; its Xvfb must end all the same.
        script = ("import sys, time, e2e_world\n"
                  "display = e2e_world.XDisplay(sys.argv[1])\n"
                  "print(display.process.pid, flush=True)\n"
                  "time.sleep(600)\n")
        with tempfile.TemporaryDirectory() as folder:
            run = subprocess.Popen([sys.executable, "-c", script, str(Path(folder) / "xvfb.log")],
                                   cwd=HERE, stdout=subprocess.PIPE)
            try:
                display_pid = int(run.stdout.readline())
                self.assertTrue(is_running(display_pid))
            finally:
                run.kill()
                run.wait()
                run.stdout.close()
            deadline = time.monotonic() + DISPLAY_END_TIMEOUT
            while is_running(display_pid) and time.monotonic() < deadline:
                time.sleep(0.05)
            self.assertFalse(is_running(display_pid))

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
