"""The checks that every end-to-end test of clip2md shares."""

import os
import re
import unittest

import e2e_world
from clip2md_run import DONE, PROMPT, Clip2mdRun

CJK = re.compile("[\u4e00-\u9fff]")


class E2ETestCase(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.world = e2e_world.current()

    def new_run(self, ca_bundle=True):
        """A run that is not started yet, so that files can be put in its folder first."""
        run = Clip2mdRun(self.world, ca_bundle)
        self.addCleanup(run.stop)
        return run

    def assertSaved(self, output):
        """A pass that saved an article prints the completion message, then the prompt."""
        self.assertEqual(output, DONE + PROMPT)

    def assertFailedWithMessage(self, run, output):
        """A pass that saved nothing names the cause in Chinese (on either output stream), does
        not claim success, and returns to the prompt."""
        self.assertTrue(output.endswith(PROMPT), output)
        self.assertNotIn(DONE.strip(), output)
        message = output[: -len(PROMPT)] + run.last_stderr
        self.assertRegex(message, CJK, "no message in Chinese about the failure")

    def assertFileText(self, run, name, expected):
        """The saved file holds exactly the expected text, as UTF-8 without a byte-order mark."""
        path = run.workdir / name
        self.assertTrue(path.is_file(), f"no file {name!r}; the folder holds "
                                        f"{sorted(os.listdir(run.workdir))}")
        self.assertEqual(path.read_bytes().decode("utf-8"), expected)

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
