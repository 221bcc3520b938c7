"""The checks that every end-to-end test of clip2md shares."""

import os
import re
import unittest

import e2e_world
from clip2md_run import DONE, FAILED, PROMPT, SAVED, Clip2mdRun
from listening_socket import ListeningSocket
from site_articles import BBSMAX_FILE, BBSMAX_MARKDOWN, BBSMAX_PATH


class E2ETestCase(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.world = e2e_world.current()

    def new_run(self, ca_bundle=True, extra_env=None, arguments=()):
        """A run that is not started yet, so that files can be put in its folder first."""
        run = Clip2mdRun(self.world, ca_bundle, extra_env, arguments)
        self.addCleanup(run.stop)
        return run

    def listening_socket(self):
        """A server address that is never answered, to tell whether a run contacted it."""
        listener = ListeningSocket()
        self.addCleanup(listener.close)
        return listener

    def saved_lines(self, *files, folder=None):
        """What a batch writes for articles saved as files, in order: a line naming each, in
        folder (as given on the command line) when there is one."""
        separator = "\\" if self.world.windows else "/"
        prefix = folder + separator if folder else ""
        return "".join(f"{SAVED}{prefix}{name}\n" for name in files)

    def assertSaved(self, output):
        """A pass that saved an article prints the completion message, then the prompt."""
        self.assertEqual(output, DONE + PROMPT)

    def assertFailedBecause(self, run, output, cause, detail=""):
        """A pass that saved nothing prints one line that names the cause (with the technical
        detail in brackets, which must hold the given text), then the prompt; nothing more, and
        nothing on standard error."""
        line = re.escape(FAILED + cause) + "(?:（(?P<detail>[^\n]*)）)?\n"
        match = re.fullmatch(line + re.escape(PROMPT), output)
        self.assertIsNotNone(match, f"expected a line {FAILED + cause}… and the prompt")
        self.assertIn(detail, match["detail"] or "")
        self.assertEqual(run.last_stderr, "")

    def assertFailsKeepingTheFolder(self, run, clipboard_text, cause, detail=""):
        """The pass for clipboard_text fails naming the cause, and leaves every file in the
        working folder as it was, writing none beside them (no temporary file either)."""
        before = run.files()
        self.assertFailedBecause(run, run.next_pass(clipboard_text), cause, detail)
        self.assertEqual(run.files(), before)

    def assertNextArticleIsSaved(self, run):
        """The loop goes on after a failure: the next good article is saved. Its file is taken
        away again, so that the folder is back as the failure left it."""
        self.assertSaved(run.press_enter(self.world.http_url(BBSMAX_PATH)))
        self.assertFileText(run, BBSMAX_FILE, BBSMAX_MARKDOWN)
        (run.workdir / BBSMAX_FILE).unlink()

    def assertFileText(self, run, name, expected):
        """The saved file holds exactly the expected text, with the platform's line ends (CR LF
        on Windows), as UTF-8 without a byte-order mark."""
        path = run.workdir / name
        self.assertTrue(path.is_file(), f"no file {name!r}; the folder holds "
                                        f"{sorted(os.listdir(run.workdir))}")
        self.assertEqual(path.read_bytes().decode("utf-8"), self.world.saved_form(expected))

    def assertEndsCleanly(self, run, saved_articles):
        """The folder was shown in the file manager exactly once per saved article, no finished
        file manager was left as a zombie, and the end of input ends the program with status 0."""
        folder = os.path.realpath(run.workdir)
        openings = run.folder_openings(saved_articles)
        self.assertEqual([os.path.realpath(call) for call in openings],
                         [folder] * saved_articles)
        self.assertEqual(run.zombie_children(), [])
        self.assertEqual(run.end_input(), 0,
                         f"stderr: {run.stderr.text().decode(errors='replace')}")
