"""One run of clip2md, driven as a user would: the clipboard, the Enter key, the console.

The program runs in a fresh working folder, with its standard input a pipe (a line is a press of
Enter, closing the pipe is the end of input) and its output read as it comes. The only stand-in
is the file manager: an `xdg-open` script first on PATH that records each call in a file (for
the Windows build under wine, a stand-in for Explorer: see wine_windows.py).
"""

import fcntl
import os
import subprocess
import sys
import termios
import threading
import time
from pathlib import Path

PROMPT = "按任意键继续 "
DONE = "获取文章完成\n"
SAVED = "已保存："  # starts the line of a batch that names the file an article was saved to
FAILED = "获取文章失败："  # starts the one line that says why an article was not saved
NOT_AN_ARTICLE = "你的剪切板不是文章的url，目前支持csdn,bbsmax,博客园,:下面是你的剪切板的内容\n"

PASS_TIMEOUT = 90.0  # hang guard for one pass; the program gives up on a server within 60 s
EXIT_TIMEOUT = 30.0  # hang guard for the end of the program after the end of its input
OPENING_TIMEOUT = 10.0  # hang guard for the file manager stub to have been started
ZOMBIE_GRACE = 2.0  # time the program has to wait for a child that ended

# Variables of the test machine that would change how the program fetches or reads the clipboard.
UNWANTED_VARIABLES = ("WAYLAND_DISPLAY", "CURL_CA_BUNDLE", "SSL_CERT_FILE", "SSL_CERT_DIR",
                      "http_proxy", "https_proxy", "all_proxy", "no_proxy",
                      "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY",
                      "CLIP2MD_TEST_HTTP_TIME_LIMIT")

LOCALE_VARIABLES = ("LC_ALL", "LC_MESSAGES", "LANG")

XDG_OPEN_STUB = """#!/bin/sh
# Stands in for the file manager: records the folder it was asked to show, one call a line.
printf '%s\\n' "$*" >> '{record}'
"""


def unread_bytes(pipe):
    try:
        count = fcntl.ioctl(pipe.fileno(), termios.FIONREAD, b"\0\0\0\0")
    except (OSError, ValueError):  # the pipe is gone
        return 0
    return int.from_bytes(count, sys.byteorder)


def children_of(pid):
    """The child processes of pid: process id to state ("Z" for one that ended but was never
    waited for)."""
    children = {}
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rpartition(")")[2].split()
        except OSError:  # the process ended while we looked
            continue
        state, parent = fields[0], int(fields[1])
        if parent == pid:
            children[int(stat.parent.name)] = state
    return children


def zombie_children_of(pid):
    return [child for child, state in children_of(pid).items() if state == "Z"]


class OutputReader:
    """Collects everything a pipe delivers, in a thread, so that waiting never blocks it."""

    def __init__(self, pipe):
        self.pipe = pipe
        self.data = bytearray()
        self.closed = False
        self._changed = threading.Condition()
        self._thread = threading.Thread(target=self._pump, args=(pipe,), daemon=True)
        self._thread.start()

    def _pump(self, pipe):
        while chunk := os.read(pipe.fileno(), 65536):
            with self._changed:
                self.data += chunk
                self._changed.notify_all()
        with self._changed:
            self.closed = True
            self._changed.notify_all()

    def wait_for(self, needle, start, timeout):
        """The offset just past the first needle at or after start; None at timeout or end."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                found = self.data.find(needle, start)
                if found >= 0:
                    return found + len(needle)
                left = deadline - time.monotonic()
                if self.closed or left <= 0:
                    return None
                self._changed.wait(left)

    def text(self, start=0):
        with self._changed:
            return bytes(self.data[start:])

    def caught_up(self, timeout=5.0):
        """Everything already written into the pipe, once it has been collected: bytes that the
        program wrote here before it wrote to another stream are then in data."""
        deadline = time.monotonic() + timeout
        while unread_bytes(self.pipe) > 0 and time.monotonic() < deadline:
            time.sleep(0.01)
        time.sleep(0.02)  # the thread appends what it has just read
        return self.text()

    def join(self, timeout):
        self._thread.join(timeout)


class Clip2mdRun:
    """A run of clip2md, set up but not started yet.

    ca_bundle: True to trust the test CA through CURL_CA_BUNDLE, False to leave the system's
    trust store alone, or the path of another bundle. extra_env: further environment variables
    (None for a value removes the variable). arguments: the command-line arguments of the run.
    """

    def __init__(self, world, ca_bundle=True, extra_env=None, arguments=()):
        self.world = world
        self.arguments = list(arguments)
        folder = world.new_run_folder()
        self.workdir = folder / world.work_folder_name
        self.workdir.mkdir()
        bin_dir = folder / "bin"
        bin_dir.mkdir()
        self.record = folder / "xdg-open.calls"
        stub = bin_dir / "xdg-open"
        stub.write_text(XDG_OPEN_STUB.format(record=self.record))
        stub.chmod(0o755)

        env = {name: value for name, value in os.environ.items()
               if name not in UNWANTED_VARIABLES}
        env.update(world.desktop_environment())
        # No config file unless a test writes one: the machine's own user's never applies.
        env["XDG_CONFIG_HOME"] = str(folder / "config")
        # The console texts are UTF-8 bytes whatever the locale says.
        env["LC_ALL"] = "C"
        if ca_bundle is True:
            env["CURL_CA_BUNDLE"] = str(world.ca_bundle)
        elif ca_bundle:
            env["CURL_CA_BUNDLE"] = str(ca_bundle)
        env.update(extra_env or {})
        # None in extra_env removes the variable. The file manager stub comes first on PATH,
        # also on one that extra_env sets.
        env = {name: value for name, value in env.items() if value is not None}
        env["PATH"] = f"{bin_dir}{os.pathsep}{env.get('PATH', '/usr/bin:/bin')}"
        if world.windows:
            env.update(world.windows.environment(record=self.record))
            if env.get("CURL_CA_BUNDLE"):
                env["CURL_CA_BUNDLE"] = world.windows.windows_path(env["CURL_CA_BUNDLE"])
            # A locale the test asks for wins over the one wine is given for its file names.
            for name, value in (extra_env or {}).items():
                if name in LOCALE_VARIABLES:
                    env.pop(name, None)
                    if value is not None:
                        env[name] = value

        self._env = env
        self.process = None

    # --- setting up and running ---

    def prepare_file(self, name, content):
        """Puts a file into the working folder before the program starts."""
        path = self.workdir / name
        path.write_bytes(content.encode() if isinstance(content, str) else content)
        return path

    def next_pass(self, clipboard_text):
        """Puts clipboard_text on the clipboard, then starts the program or, once it runs,
        presses Enter; returns the output of the pass that follows (see press_enter)."""
        if self.process is None:
            return self.start(clipboard_text)
        return self.press_enter(clipboard_text)

    def start(self, clipboard_text):
        """Starts the program with clipboard_text on the clipboard; returns the output of its
        first pass, up to its first prompt."""
        self.world.clipboard.set(clipboard_text)
        self.process = subprocess.Popen(self.world.command + self.arguments, cwd=self.workdir,
                                        env=self._env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.stdout = OutputReader(self.process.stdout)
        self.stderr = OutputReader(self.process.stderr)
        self._pass_start = 0
        self._stderr_start = 0
        return self._finish_pass()

    def run_to_end(self, timeout=PASS_TIMEOUT, preexec_fn=None):
        """Runs the program with its arguments and standard input at its end, as a script would,
        until it exits; returns a CompletedProcess whose output is text. preexec_fn runs in the
        child before the program starts (to lower its limits, say)."""
        completed = subprocess.run(self.world.command + self.arguments, cwd=self.workdir,
                                   env=self._env, stdin=subprocess.DEVNULL, capture_output=True,
                                   timeout=timeout, preexec_fn=preexec_fn)
        completed.stdout = completed.stdout.decode()
        completed.stderr = completed.stderr.decode()
        return completed

    def launch(self):
        """Starts the program as run_to_end does, without waiting for it: for a test that ends it
        from outside. The caller waits for the Popen returned."""
        return subprocess.Popen(self.world.command + self.arguments, cwd=self.workdir,
                                env=self._env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)

    def press_enter(self, clipboard_text=None):
        """Puts clipboard_text (if given) on the clipboard, presses Enter, and returns what the
        program wrote on standard output in that pass, its closing prompt included."""
        if clipboard_text is not None:
            self.world.clipboard.set(clipboard_text)
        return self._press_enter()

    def clear_clipboard_and_press_enter(self):
        self.world.clipboard.clear()
        return self._press_enter()

    def _press_enter(self):
        try:
            self.process.stdin.write(b"\n")
            self.process.stdin.flush()
        except BrokenPipeError:
            raise AssertionError(
                f"the program ended (status {self.process.wait()}) before Enter was pressed; "
                f"stderr: {self.stderr.text().decode(errors='replace')!r}") from None
        return self._finish_pass()

    def _finish_pass(self):
        needle = PROMPT.encode()
        end = self.stdout.wait_for(needle, self._pass_start, PASS_TIMEOUT)
        if end is None:
            state = ("still running" if self.process.poll() is None
                     else f"ended with status {self.process.returncode}")
            seen = self.stdout.text(self._pass_start).decode(errors="replace")
            raise AssertionError(
                f"no prompt within {PASS_TIMEOUT:.0f} s; the program is {state}.\n"
                f"stdout of this pass: {seen!r}\n"
                f"stderr: {self.stderr.text().decode(errors='replace')!r}")
        output = self.stdout.text(self._pass_start)[: end - self._pass_start]
        self._pass_start = end
        # Whatever went to standard error before the prompt belongs to this pass.
        stderr = self.stderr.caught_up()
        self.last_stderr = stderr[self._stderr_start:].decode(errors="replace")
        self._stderr_start = len(stderr)
        return output.decode()

    def end_input(self):
        """Closes standard input, waits for the program, and returns its exit status."""
        self.process.stdin.close()
        try:
            status = self.process.wait(EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError(f"the program did not end within {EXIT_TIMEOUT:.0f} s "
                                 "after the end of its input") from None
        self.stdout.join(EXIT_TIMEOUT)
        self.stderr.join(EXIT_TIMEOUT)
        return status

    def output_after_last_prompt(self):
        """What the program wrote on standard output after its last prompt; once it has ended,
        everything it wrote then."""
        return self.stdout.text(self._pass_start).decode()

    def stop(self):
        """Ends the program if a failed test left it running (by its own process id), and
        releases its pipes."""
        if self.process is None:
            return
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.stdout.join(EXIT_TIMEOUT)
        self.stderr.join(EXIT_TIMEOUT)
        for pipe in (self.process.stdin, self.process.stdout, self.process.stderr):
            try:
                pipe.close()
            except BrokenPipeError:  # a line the ended program never read
                pass

    # --- observing ---

    def files(self):
        """The working folder: file name to content (bytes); folders map to None."""
        return {entry.name: (entry.read_bytes() if entry.is_file() else None)
                for entry in self.workdir.iterdir()}

    def folder_openings(self, expected):
        """The calls of the file manager stub, once at least `expected` of them were made (or the
        hang guard ran out); a few moments more are granted to catch extra calls."""
        deadline = time.monotonic() + OPENING_TIMEOUT
        calls = self._recorded_calls()
        while len(calls) < expected and time.monotonic() < deadline:
            time.sleep(0.05)
            calls = self._recorded_calls()
        time.sleep(0.2)
        return self._recorded_calls()

    def zombie_children(self):
        """Process ids of the program's children that ended but were never waited for; a few
        moments are granted for the program to wait for them."""
        deadline = time.monotonic() + ZOMBIE_GRACE
        while (zombies := zombie_children_of(self.process.pid)) and time.monotonic() < deadline:
            time.sleep(0.05)
        return zombies

    def _recorded_calls(self):
        if self.world.windows:
            return self.world.windows.opened_folders(self.record)
        if not self.record.exists():
            return []
        return self.record.read_text().splitlines()
