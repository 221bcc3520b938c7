"""The config file: default options for every run, where the system keeps a program's settings;
the command line wins, --no-config ignores it, a bad line is a usage error naming its place."""

import re

from clip2md_run import NOT_AN_ARTICLE, PROMPT
from e2e_case import E2ETestCase
from site_articles import CSDN_FILE, CSDN_MARKDOWN, CSDN_PATH

CONFIG_LINE = re.compile(r"^Config file: (.+)$", re.MULTILINE)


class ConfigFileTest(E2ETestCase):
    def setUp(self):
        super().setUp()
        # A home and a settings folder of this test's own.
        base = self.world.new_run_folder()
        self.home = base / "家"
        self.home.mkdir()
        self.settings = base / "settings"
        windows = self.world.windows
        self.env = {"HOME": str(self.home), "XDG_CONFIG_HOME": str(self.settings),
                    "APPDATA": windows.windows_path(self.settings) if windows else None}

    def config_file(self):
        """Where --help says the config file is, as a Linux path."""
        result = self.new_run(extra_env=self.env, arguments=["--help"]).run_to_end()
        shown = CONFIG_LINE.search(result.stdout)[1]
        return self.world.windows.linux_path(shown) if self.world.windows else shown

    def write_config(self, text):
        path = self.config_file()
        path = path if self.world.windows else self.settings / "clip2md" / "config"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        self.addCleanup(path.unlink)
        return path

    def test_help_names_the_file_in_the_systems_settings_folder(self):
        shown = self.config_file()
        if self.world.windows:
            self.assertEqual(shown.parts[-2:], ("clip2md", "config"))
        else:
            self.assertEqual(shown, f"{self.settings}/clip2md/config")

    def test_its_options_apply_and_the_command_line_wins(self):
        notes = self.home / "笔记"
        # "~" is the home; under wine, whose home is its own, the folder is named in full.
        given = self.world.windows.windows_path(notes) if self.world.windows else "~/笔记"
        shown = self.world.windows.windows_path(notes) if self.world.windows else str(notes)
        self.write_config(f"# 每次都要的选项\n\ngfm\n  output-dir = {given}  \n")
        address = self.world.http_url(CSDN_PATH)
        # Under --gfm the title line is a heading, "# " and the title; the default line is "#"
        # and the filtered title.
        gfm_start = "# "
        default_start = CSDN_MARKDOWN.split("\n", 1)[0] + "\n"
        # (case, arguments, folder as the saved line names it, the folder, how the file starts)
        cases = [
            ("found", [address], shown, notes, gfm_start),
            ("overridden", ["-o", "这里", address], "这里", None, gfm_start),
            ("ignored", ["--no-config", address], None, None, default_start),
        ]
        for case, arguments, shown_folder, folder, start in cases:
            with self.subTest(case=case):
                run = self.new_run(extra_env=self.env, arguments=arguments)
                result = run.run_to_end()
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertEqual(result.stdout, self.saved_lines(CSDN_FILE, folder=shown_folder))
                folder = folder or (run.workdir / shown_folder if shown_folder else run.workdir)
                content = (folder / CSDN_FILE).read_bytes().decode()
                self.assertTrue(content.startswith(self.world.saved_form(start)), content)
                (folder / CSDN_FILE).unlink()

    def test_a_bad_line_is_a_usage_error_naming_the_file_and_line(self):
        path = self.write_config("images\n# 注释\nimages = yes\n")
        for arguments in ([self.world.http_url(CSDN_PATH)], []):
            with self.subTest(arguments=arguments):
                run = self.new_run(extra_env=self.env, arguments=arguments)
                result = run.run_to_end()
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                first_line = result.stderr.split("\n", 1)[0]
                self.assertRegex(first_line, r"^clip2md: config file .*config, line 3: "
                                             r"option images takes no value$")
                if not self.world.windows:
                    self.assertIn(str(path), first_line)
                self.assertEqual(run.files(), {})
        # --no-config runs all the same.
        run = self.new_run(extra_env=self.env, arguments=["--no-config"])
        self.assertEqual(run.start("你好"), NOT_AN_ARTICLE + "你好\n" + PROMPT)
        self.assertEqual(run.end_input(), 0)
