"""Each supported site, saved from a full page of its real shape, with the exact file content."""

from e2e_case import E2ETestCase
from site_articles import CSDN_FILE, CSDN_MARKDOWN, CSDN_PATH, SITES


class SiteTest(E2ETestCase):
    def test_each_site_is_saved_under_its_filtered_title(self):
        run = self.new_run()
        for site, path, name, markdown in SITES:
            with self.subTest(site=site):
                self.assertSaved(run.next_pass(self.world.http_url(path)))
                self.assertFileText(run, name, markdown)
        self.assertEqual(sorted(run.files()), sorted(name for _, _, name, _ in SITES))
        self.assertEndsCleanly(run, saved_articles=len(SITES))

    def test_the_same_address_again_overwrites_the_file(self):
        run = self.new_run()
        run.prepare_file(CSDN_FILE, "an older file of the same name\n")
        self.assertSaved(run.start(self.world.http_url(CSDN_PATH)))
        self.assertFileText(run, CSDN_FILE, CSDN_MARKDOWN)

        # Enter with the address still on the clipboard.
        run.prepare_file(CSDN_FILE, "edited by hand since\n")
        self.assertSaved(run.press_enter())
        self.assertFileText(run, CSDN_FILE, CSDN_MARKDOWN)
        self.assertEqual(list(run.files()), [CSDN_FILE])
        self.assertEndsCleanly(run, saved_articles=2)
