"""--front-matter: the file starts with YAML front matter that a YAML parser reads back as the
title the page gives, the address fetched and the time of the save; the rest of the file is what
it would be without the option."""

import datetime
import html
import re

import yaml

from e2e_case import E2ETestCase
from site_articles import SITES
from small_pages import bbsmax_body, bbsmax_title, page

CHINA = datetime.timezone(datetime.timedelta(hours=8))

# The author and the time of publication each site's page states (None: the page does not say).
DETAILS = {
    "CSDN": ("qq_39487", datetime.datetime(2020, 8, 10, 10, 12, 30, tzinfo=CHINA)),
    "bbsmax": (None, datetime.date(2020, 8, 12)),
    "cnblogs": ("张三", datetime.datetime(2021, 1, 5, 10, 20, tzinfo=CHINA)),
    "Zhihu": ("李四", datetime.datetime(2020, 7, 8, 9, 30, tzinfo=CHINA)),
    "WeChat": ("小明", datetime.datetime(2020, 8, 9, 8, 0, tzinfo=CHINA)),
}

# (title text on the page, the filtered title, the file's name)
TITLES = [
    ('他说："C++: 好用" # 不是注释', "他说C好用不是注释", "他说C好用不是注释.md"),
    ("--- a: b\n- [c] {d} & 'e' \\n", "abcden", "abcden.md"),
    ("  多行\n  标题\t尾  ", "多行标题尾", "多行标题尾.md"),
    # Nothing of this title is left: the file is named after the address (front-3.html).
    ('"', "", "front3.md"),
    ("\u2028 &amp; \u00a0: %", "amp", "amp.md"),
]


def on_one_line(title):
    """The title as the front matter holds it: white space runs as one space, none at the ends."""
    return re.sub(r"[ \t\n\r\f]+", " ", title).strip(" \t\n\r\u00a0\u3000")


class FrontMatterTest(E2ETestCase):
    def test_the_front_matter_reads_back_as_the_page_title_the_address_and_the_time(self):
        for index, (title, filtered, name) in enumerate(TITLES):
            with self.subTest(title=title):
                path = self.world.publish(
                    f"www.bbsmax.com/A/front-{index}.html",
                    page(bbsmax_title(html.escape(title, quote=False)),
                         bbsmax_body("<p>正文</p>")))
                address = self.world.http_url(path)
                run = self.new_run(arguments=["--front-matter", f"见 {address}。"])
                before = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
                result = run.run_to_end()
                after = datetime.datetime.now(datetime.timezone.utc)
                self.assertEqual((result.returncode, result.stdout), (0, self.saved_lines(name)), result.stderr)
                self.assertEqual(list(run.files()), [name])

                content = (run.workdir / name).read_bytes().decode()
                marker = self.world.saved_form("---\n")
                self.assertTrue(content.startswith(marker), content)
                matter, rest = content[len(marker):].split(marker, 1)
                self.assertEqual(rest, self.world.saved_form(f"#{filtered}\n正文\n"))
                fields = yaml.safe_load(matter)
                self.assertEqual(sorted(fields), ["saved", "source", "title"])
                self.assertEqual(fields["title"], on_one_line(title))
                self.assertEqual(fields["source"], address)
                saved = fields["saved"]
                self.assertIsInstance(saved, datetime.datetime)
                self.assertIsNotNone(saved.tzinfo, "the time has no offset")
                self.assertTrue(before <= saved <= after, f"{saved} not in [{before}, {after}]")

    def test_each_site_gives_its_author_and_time_of_publication(self):
        run = self.new_run(arguments=["--front-matter"]
                           + [self.world.http_url(path) for _, path, _, _ in SITES])
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stdout), (0, self.saved_lines(*[name for _, _, name, _ in SITES])),
                         result.stderr)
        marker = self.world.saved_form("---\n")
        for site, path, name, markdown in SITES:
            with self.subTest(site=site):
                content = (run.workdir / name).read_bytes().decode()
                matter, rest = content.removeprefix(marker).split(marker, 1)
                self.assertEqual(rest, self.world.saved_form(markdown))
                fields = yaml.safe_load(matter)
                author, published = DETAILS[site]
                self.assertEqual(fields.get("author"), author)
                self.assertEqual(fields.get("published"), published)
                self.assertEqual(fields["source"], self.world.http_url(path))

    def test_the_offset_is_the_local_one(self):
        if self.world.windows:
            self.skipTest("a Windows program takes its time zone from the system's settings, "
                          "not from TZ")
        # A zone far from UTC, so that a time written in UTC would be caught.
        path = self.world.publish("www.bbsmax.com/A/front-zone.html",
                                  page(bbsmax_title("时区"), bbsmax_body("<p>正文</p>")))
        run = self.new_run(extra_env={"TZ": "Asia/Kathmandu"},
                           arguments=["--front-matter", self.world.http_url(path)])
        self.assertEqual(run.run_to_end().returncode, 0)
        content = (run.workdir / "时区.md").read_bytes().decode()
        saved = yaml.safe_load(content.split(self.world.saved_form("---\n"))[1])["saved"]
        self.assertEqual(saved.utcoffset(), datetime.timedelta(hours=5, minutes=45))
