"""Articles that are downloaded but cannot be saved: a folder has the file's name, the folder
cannot be written, the disk fills up. Each pass names the cause and the file, leaves the earlier
file of that name byte for byte as it was and no temporary file behind, opens no folder, and the
loop goes on: once the folder can take files again, the next article is saved in it.

A read-only folder and a full disk are made with a small tmpfs, which needs root; as root,
permissions do not stop writes. Without root, the read-only folder falls back on permissions.
Where neither works, the test is skipped with the reason.
"""

import os
import shutil
import subprocess

from e2e_case import E2ETestCase
from site_articles import CSDN_FILE, CSDN_PATH
from small_pages import csdn_body, csdn_title, page

EARLIER_FILE = "an earlier article of the same name\n"
CANNOT_SAVE = "无法保存文件"
MOUNT_TIMEOUT = 30.0  # hang guard for mount and umount

FOLDER_TITLE = "目录冲突"
STATUS_TITLE = "错误状态的文章"
BIG_TITLE = "磁盘写满时的大文章"
DISK_SIZE = 64 * 1024  # bytes; the big article's Markdown is several times larger
BIG_PARAGRAPHS = 4000


def run_mount(*arguments):
    """Runs mount or umount; the error text when it fails, else None."""
    if shutil.which(arguments[0]) is None:
        return f"no {arguments[0]} command"
    result = subprocess.run(arguments, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=MOUNT_TIMEOUT)
    return None if result.returncode == 0 else (result.stderr.strip() or "failed")


class SaveFailureTest(E2ETestCase):
    def mount_tmpfs(self, run, size):
        """Mounts a tmpfs of size bytes as the run's working folder, or skips the test with the
        reason. At clean-up the program is stopped first, so that the folder is no longer its
        working folder, then the tmpfs is detached (lazily, in case a file manager stub that the
        program started there has not ended yet)."""
        if os.geteuid() != 0:
            self.skipTest("mounting a tmpfs needs root")
        error = run_mount("mount", "-t", "tmpfs", "-o", f"size={size},mode=0755",
                          "clip2md-e2e", str(run.workdir))
        if error is not None:
            self.skipTest(f"cannot mount a tmpfs here: {error}")

        def unmount():
            run.stop()
            run_mount("umount", "--lazy", str(run.workdir))

        self.addCleanup(unmount)

    def remount(self, run, mode):
        return run_mount("mount", "-o", f"remount,{mode}", str(run.workdir))

    def make_read_only(self, run):
        """Makes the working folder, with the earlier file in it, refuse new files. Gives the
        reason the program is to name, and the function that makes the folder writable again."""
        if os.geteuid() == 0:
            self.mount_tmpfs(run, DISK_SIZE)
            run.prepare_file(CSDN_FILE, EARLIER_FILE)
            error = self.remount(run, "ro")
            if error is not None:
                self.skipTest(f"cannot make the tmpfs read-only: {error}")
            reason = (self.world.windows.read_only_reason if self.world.windows
                      else "Read-only file system")
            return reason, lambda: self.assertIsNone(self.remount(run, "rw"))

        run.prepare_file(CSDN_FILE, EARLIER_FILE)
        run.workdir.chmod(0o555)
        self.addCleanup(run.workdir.chmod, 0o755)
        probe = run.workdir / "probe"
        try:
            probe.touch()
        except PermissionError:
            return "Permission denied", lambda: run.workdir.chmod(0o755)
        probe.unlink()
        self.skipTest("this user may write into a folder without write permission")

    def test_a_folder_with_the_file_name_is_left_alone(self):
        path = self.world.publish("blog.csdn.net/failures/folder.html",
                                  page(csdn_title(FOLDER_TITLE), csdn_body("<p>正文</p>")))
        run = self.new_run()
        folder = run.workdir / f"{FOLDER_TITLE}.md"
        folder.mkdir()
        run.prepare_file(f"{FOLDER_TITLE}.md/keep.txt", "inside the folder\n")

        self.assertFailsKeepingTheFolder(run, self.world.http_url(path), CANNOT_SAVE,
                                         f"{FOLDER_TITLE}.md")
        self.assertEqual(os.listdir(folder), ["keep.txt"])
        self.assertEqual((folder / "keep.txt").read_text(), "inside the folder\n")
        self.assertNextArticleIsSaved(run)
        self.assertEndsCleanly(run, saved_articles=1)

    # A status that is no success may explain a page without the article; a file that cannot
    # be written is never the server's doing.
    def test_a_save_failure_after_an_error_status_does_not_blame_the_server(self):
        path = self.world.publish("blog.csdn.net/failures/status-folder.html",
                                  page(csdn_title(STATUS_TITLE), csdn_body("<p>正文</p>")))
        run = self.new_run()
        (run.workdir / f"{STATUS_TITLE}.md").mkdir()

        output = run.next_pass(self.world.http_url(f"status/404/{path}"))
        self.assertFailedBecause(run, output, CANNOT_SAVE, f"{STATUS_TITLE}.md")
        self.assertNotIn("HTTP", output)
        self.assertNextArticleIsSaved(run)
        self.assertEndsCleanly(run, saved_articles=1)

    def test_a_folder_that_cannot_be_written_keeps_the_earlier_file(self):
        run = self.new_run()
        reason, make_writable = self.make_read_only(run)

        self.assertFailsKeepingTheFolder(run, self.world.http_url(CSDN_PATH), CANNOT_SAVE,
                                         f"{CSDN_FILE}: {reason}")
        self.assertEqual(run.files(), {CSDN_FILE: EARLIER_FILE.encode()})
        make_writable()
        self.assertNextArticleIsSaved(run)
        self.assertEndsCleanly(run, saved_articles=1)

    def test_a_disk_that_fills_up_while_writing_keeps_the_earlier_file(self):
        if self.world.windows:
            self.skipTest(self.world.windows.disk_full_skip)
        paragraphs = "\n".join(f"<p>第{number}段：这一段文字让文章大到磁盘放不下。</p>"
                               for number in range(BIG_PARAGRAPHS))
        path = self.world.publish("blog.csdn.net/failures/big.html",
                                  page(csdn_title(BIG_TITLE), csdn_body(paragraphs)))
        run = self.new_run()
        self.mount_tmpfs(run, DISK_SIZE)
        run.prepare_file(f"{BIG_TITLE}.md", EARLIER_FILE)

        self.assertFailsKeepingTheFolder(run, self.world.http_url(path), CANNOT_SAVE,
                                         f"{BIG_TITLE}.md: No space left on device")
        self.assertEqual(run.files(), {f"{BIG_TITLE}.md": EARLIER_FILE.encode()})
        # The partial temporary file is gone, so the disk has room for the next article.
        self.assertNextArticleIsSaved(run)
        self.assertEndsCleanly(run, saved_articles=1)
