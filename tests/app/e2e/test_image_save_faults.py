"""Saves with --images that the machine interrupts: a disk that fills while the images are
written fails the save and keeps the earlier file and folder exactly as they were; a save killed
while its images download leaves a staging folder that the next save into the folder removes,
while the staging folder of a save still at work there stays untouched; and an output folder is
made only when something is saved into it.

The full disk is a small tmpfs, which needs root and a runner that may mount; elsewhere the
same write fails through a lowered file size limit (EFBIG) at the same point of the save.
"""

import html
import os
import resource
import signal
import time

from clip2md_run import FAILED
from e2e_case import E2ETestCase
from small_pages import bbsmax_body, bbsmax_title, page
from test_save_failures import run_mount

CANNOT_SAVE = "无法保存文件"
DISK_SIZE = 256 * 1024  # bytes: an article and two small images fit, a third large one does not
SMALL_IMAGE = 40 * 1000
LARGE_IMAGE = 400 * 1000
STAGING_TIMEOUT = 30.0  # hang guard for a save to have started writing its images
SLOW_RATE = 20_000  # bytes per second: a download that lasts while the test acts


def limit_file_size():
    """In the child before exec: files may grow to DISK_SIZE only, and a write past it fails
    with EFBIG rather than ending the program (SIGXFSZ ignored survives exec)."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (DISK_SIZE, resource.RLIM_INFINITY))


class ImageSaveFaultTest(E2ETestCase):
    def image(self, seed, size, **query):
        extra = "".join(f"&{name}={value}" for name, value in query.items())
        return self.world.http_url(f"image?seed={seed}&bytes={size}{extra}")

    def publish(self, name, title, *images):
        body = "<p>正文</p>\n" + "\n".join(f'<p><img src="{html.escape(src)}"></p>'
                                           for src in images)
        path = self.world.publish(f"www.bbsmax.com/A/{name}.html",
                                  page(bbsmax_title(title), bbsmax_body(body)))
        return self.world.http_url(path)

    def tree(self, folder):
        """Every file and folder under folder, hidden ones included: path to bytes (None for a
        folder)."""
        return {str(p.relative_to(folder)): (p.read_bytes() if p.is_file() else None)
                for p in sorted(folder.rglob("*"))}

    def staging_entries(self, folder):
        return sorted(name for name in os.listdir(folder) if name.startswith(".clip2md-"))

    def full_disk(self, run):
        """Makes the run's folder a disk of DISK_SIZE bytes; gives the reason the program is to
        name and the preexec_fn its runs need."""
        if self.world.windows:
            self.skipTest(self.world.windows.disk_full_skip)
        if os.geteuid() == 0:
            error = run_mount("mount", "-t", "tmpfs", "-o", f"size={DISK_SIZE},mode=0755",
                              "clip2md-e2e", str(run.workdir))
            if error is None:
                self.addCleanup(run_mount, "umount", "--lazy", str(run.workdir))
                return "No space left on device", None
        return "File too large", limit_file_size

    def test_a_disk_that_fills_with_the_images_keeps_the_earlier_save(self):
        run = self.new_run()
        reason, preexec = self.full_disk(run)
        small = [self.image(seed, SMALL_IMAGE) for seed in (1, 2)]
        address = self.publish("disk-full", "满盘", *small)
        run.arguments = ["--images", address]
        first = run.run_to_end(preexec_fn=preexec)
        self.assertEqual(first.returncode, 0, first.stdout + first.stderr)
        self.assertEqual(len(os.listdir(run.workdir / "满盘.assets")), 2)
        before = self.tree(run.workdir)

        # The same images again, and one that does not fit.
        self.publish("disk-full", "满盘", *small, self.image(3, LARGE_IMAGE))
        second = run.run_to_end(preexec_fn=preexec)

        self.assertEqual(second.returncode, 1, second.stdout + second.stderr)
        failure = second.stdout[second.stdout.index(FAILED):]
        self.assertEqual(failure, f"{FAILED}{address}：{CANNOT_SAVE}（满盘.assets: {reason}）\n")
        self.assertNotIn("图片：保存了", second.stdout)
        self.assertEqual(self.tree(run.workdir), before)

    def wait_for_staging(self, folder, process, known=()):
        """The staging folder in folder, other than those known, once the process has written
        part of an image in it."""
        deadline = time.monotonic() + STAGING_TIMEOUT
        while time.monotonic() < deadline:
            for name in set(self.staging_entries(folder)) - set(known):
                staging = folder / name
                if staging.is_dir() and any(p.stat().st_size > 0 for p in staging.iterdir()):
                    return staging
            self.assertIsNone(process.poll(), "the save ended before writing its images")
            time.sleep(0.05)
        self.fail("no staging folder with a partial image appeared")

    def test_a_killed_saves_staging_folder_goes_at_the_next_save_and_a_live_one_stays(self):
        run = self.new_run()
        folder = run.workdir
        killed_address = self.publish("killed", "被杀", self.image(10, 10 * SLOW_RATE,
                                                                    rate=SLOW_RATE))
        live_image = self.image(11, 3 * SLOW_RATE, rate=SLOW_RATE)
        live_address = self.publish("live", "进行中", live_image)
        next_address = self.publish("next", "下一篇", self.image(12, 1000))

        run.arguments = ["--images", killed_address]
        killed = run.launch()
        self.addCleanup(killed.communicate)
        killed_staging = self.wait_for_staging(folder, killed)
        killed.send_signal(signal.SIGKILL)
        killed.wait()
        left = self.staging_entries(folder)
        self.assertIn(killed_staging.name, left)
        self.assertEqual(len(left), 2, left)  # the folder and its lock file

        run.arguments = ["--images", live_address]
        live = run.launch()
        self.addCleanup(live.kill)
        live_staging = self.wait_for_staging(folder, live, known=left)

        run.arguments = ["--images", next_address]
        result = run.run_to_end()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertFalse(killed_staging.exists())
        self.assertEqual(self.staging_entries(folder),
                         sorted([live_staging.name, live_staging.with_suffix(".lock").name]))

        stdout, stderr = live.communicate(timeout=60)
        self.assertEqual(live.returncode, 0, (stdout + stderr).decode())
        self.assertEqual(self.staging_entries(folder), [])
        self.assertEqual(sorted(os.listdir(folder)),
                         ["下一篇.assets", "下一篇.md", "进行中.assets", "进行中.md"])
        self.assertEqual(len(os.listdir(folder / "进行中.assets")), 1)

    def test_an_output_folder_is_made_only_when_something_is_saved_in_it(self):
        failing = self.world.http_url("status/404/www.bbsmax.com/A/none.html")
        too_large = self.publish("too-large", "太大", self.image(20, LARGE_IMAGE))
        cases = [
            ("a page that fails", [failing], None),
            # The folder is needed for the images' staging folder, then the save fails.
            ("images that cannot be written", ["--images", too_large], limit_file_size),
        ]
        for case, arguments, preexec in cases:
            with self.subTest(case=case):
                if preexec and self.world.windows:
                    self.skipTest("the file size limit is a POSIX one")
                run = self.new_run(arguments=["-o", "新/文件夹"] + arguments)
                result = run.run_to_end(preexec_fn=preexec)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(FAILED, result.stdout)
                self.assertEqual(os.listdir(run.workdir), [])
