"""The world that clip2md runs in during the end-to-end tests.

One World per test run: a private X display (Xvfb) with a real clipboard, a throwaway
certificate authority, the local HTTP/HTTPS test server serving a folder of article pages, and a
port on which nothing listens. Everything lives in one temporary folder and every process that
the World starts is stopped by close(), by its own process id.
"""

import ctypes
import functools
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
FIXTURE_SITES = HERE / "fixtures" / "sites"

START_TIMEOUT = 30.0  # hang guard for starting Xvfb and the test servers
CLIPBOARD_TIMEOUT = 10.0  # hang guard for a clipboard hand-over
# One read of the clipboard while it changes hands: an owner that was frozen mid-request may never
# answer it, and asking again reaches the new owner.
READ_ATTEMPT_TIMEOUT = 2.0

# Packages that provide the tools the suite drives, for the message when one is missing.
REQUIRED_TOOLS = {"Xvfb": "xvfb", "xclip": "xclip", "openssl": "openssl"}

_current = None


class SetupError(Exception):
    """The World could not be set up, so no test can run."""


def current():
    """The World of this test run."""
    if _current is None:
        raise RuntimeError("the e2e tests run through run_e2e.py, which sets up their World")
    return _current


def missing_tools(required=None):
    """The tools of required (tool name to Debian package) that are not installed, as they
    are named in the message."""
    return [f"{tool} (Debian package {package})"
            for tool, package in (required or REQUIRED_TOOLS).items()
            if shutil.which(tool) is None]


def read_line_from(fd, timeout, what):
    """Reads one line from a pipe, failing after timeout seconds instead of hanging."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise RuntimeError(f"{what} did not answer within {timeout:.0f} s")
        chunk = os.read(fd, 1)
        if not chunk:
            raise RuntimeError(f"{what} ended before answering")
        data += chunk
    return data.decode()


def wait_until(condition, what):
    """Waits until condition() holds, failing after CLIPBOARD_TIMEOUT instead of hanging."""
    deadline = time.monotonic() + CLIPBOARD_TIMEOUT
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError(f"timed out waiting for {what}")
        time.sleep(0.05)


# prctl(2): the signal that the kernel sends a process when the thread that started it ends.
PR_SET_PDEATHSIG = 1


def _die_with(parent_pid):
    """Runs in a new child between fork and exec: the kernel ends the child (SIGTERM, which lets
    Xvfb remove its lock file and socket) once this process is gone, however it ends, even by
    SIGKILL, where no close() runs. A parent gone before the request is seen at once."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0) != 0 or os.getppid() != parent_pid:
        os._exit(127)


def dying_with_this_process():
    """A preexec_fn for subprocess.Popen that ties the child's life to this process."""
    return functools.partial(_die_with, os.getpid())


def stop_process(process, timeout=10.0):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class XDisplay:
    """A virtual X server of our own, reached through the DISPLAY it reports."""

    def __init__(self, log_path):
        read_end, write_end = os.pipe()
        with open(log_path, "wb") as log:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
                 "-screen", "0", "640x480x24"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                preexec_fn=dying_with_this_process())
        os.close(write_end)
        try:
            number = read_line_from(read_end, START_TIMEOUT, "Xvfb").strip()
        except RuntimeError as error:
            stop_process(self.process)
            raise RuntimeError(f"{error}; see {log_path}") from None
        finally:
            os.close(read_end)
        self.name = f":{number}"

    def close(self):
        stop_process(self.process)


class Clipboard:
    """The CLIPBOARD selection of one display, owned by an xclip process that we started.

    xclip stays in the foreground and serves the text until another client takes the selection
    or until it is stopped; after every change the text is read back, so that a test never races
    the hand-over.
    """

    def __init__(self, display, windows=None):
        self.env = dict(os.environ, DISPLAY=display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.windows = windows
        self.owners = []

    def set(self, text):
        owner = self._new_owner(text.encode())
        self._wait_until(lambda: self._read_attempt() == text.encode(),
                         f"the clipboard to hold {text!r}")
        self._stop_previous_owners(keep=owner)
        self._wait_for_windows(text)

    def set_data(self, data, media_type):
        """Offers data as media_type (such as image/png) and as nothing else."""
        owner = self._new_owner(data, "-t", media_type)
        self._wait_until(lambda: self.targets() == ["TARGETS", media_type],
                         f"the clipboard to offer {media_type}")
        self._stop_previous_owners(keep=owner)
        self._wait_for_windows(None)

    def targets(self):
        """The types the clipboard's owner offers, as it lists them."""
        result = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"],
                                env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=CLIPBOARD_TIMEOUT)
        return result.stdout.decode(errors="replace").split() if result.returncode == 0 else []

    def stop_answering(self):
        """Freezes the clipboard's owner, so that whoever asks for the content waits for an
        answer that never comes, until the clipboard is set again."""
        for owner in self.owners:
            owner.send_signal(signal.SIGSTOP)

    def clear(self):
        """Leaves the clipboard without an owner, so that it holds no text at all."""
        self._stop_previous_owners(keep=None)
        self._wait_until(lambda: self.read() is None, "the clipboard to be empty")
        self._wait_for_windows(None)

    def close(self):
        self._stop_previous_owners(keep=None)

    def read(self, timeout=CLIPBOARD_TIMEOUT):
        """The clipboard's text as bytes, or None when nobody offers any."""
        result = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=self.env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        return result.stdout if result.returncode == 0 else None

    def _read_attempt(self):
        """The clipboard's text as read() gives it, or False when no answer came in time."""
        try:
            return self.read(READ_ATTEMPT_TIMEOUT)
        except subprocess.TimeoutExpired:
            return False

    def _answer_again(self):
        """Thaws the owners that stop_answering froze."""
        for owner in self.owners:
            if owner.poll() is None:
                owner.send_signal(signal.SIGCONT)

    def _new_owner(self, data, *options):
        # Until the new owner has taken over, reads still go to the old one, which must answer.
        self._answer_again()
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet", *options],
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, env=self.env)
        owner.stdin.write(data)
        owner.stdin.close()
        self.owners.append(owner)
        return owner

    def _wait_for_windows(self, text):
        """Under wine, waits until Windows programs read text (None: no text) as well: wine
        takes the X clipboard over a moment after it changes."""
        if self.windows:
            expected = None if text is None else self.windows.clipboard_form(text).encode()
            self._wait_until(lambda: self.windows.read_clipboard(self.env) == expected,
                             f"wine to read {text!r} from the clipboard")

    def _wait_until(self, condition, what):
        wait_until(condition, what)

    def _stop_previous_owners(self, keep):
        self._answer_again()  # a frozen owner could not end
        for owner in self.owners:
            if owner is not keep:
                stop_process(owner)
        self.owners = [keep] if keep is not None else []


class TestServer:
    """tests/app/support/test_server.py serving the World's page folder."""

    def __init__(self, script, root, certificate=None):
        command = [sys.executable, str(script), "--root", str(root), "--ipv6"]
        if certificate is not None:
            command += ["--cert", str(certificate.with_suffix(".pem")),
                        "--key", str(certificate.with_suffix(".key"))]
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            ports = json.loads(read_line_from(self.process.stdout.fileno(), START_TIMEOUT,
                                              "the test server"))
        except (RuntimeError, ValueError):
            stop_process(self.process)
            raise
        self.http_port = ports["http"]
        self.https_port = ports["https"]
        self.http6_port = ports["http6"]

    def close(self):
        # The server stops when its standard input ends.
        self.process.stdin.close()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            stop_process(self.process)
        self.process.stdout.close()


class World:
    """windows: None for a program of this system, or a WineWindows (wine_windows.py) that runs
    the Windows build."""

    required_tools = REQUIRED_TOOLS

    def __init__(self, program, support, windows=None):
        self.program = Path(program).resolve()
        self.support = Path(support).resolve()
        self.windows = windows
        self.command = windows.command(self.program) if windows else [str(self.program)]
        # How the program writes a line feed into a saved file.
        self.line_end = windows.line_end if windows else "\n"
        # The folder each run saves into.
        self.work_folder_name = windows.work_folder_name if windows else "work"
        self.base = Path(tempfile.mkdtemp(prefix="clip2md-e2e-"))
        self._closers = []
        self._tls_servers = {}
        self._runs = 0

    def start(self):
        """Sets everything up; raises SetupError, with nothing left running, when it cannot."""
        global _current
        try:
            self._start()
        except (RuntimeError, OSError, ValueError, subprocess.SubprocessError) as error:
            self.close()
            detail = getattr(error, "stderr", None)
            raise SetupError(f"{error}\n{detail.decode(errors='replace')}" if detail
                             else str(error)) from error
        except BaseException:
            self.close()
            raise
        _current = self

    def _start(self):
        missing = missing_tools(self.required_tools)
        if missing:
            raise RuntimeError("the end-to-end tests need " + ", ".join(missing))
        if not self.program.is_file():
            raise RuntimeError(f"no program at {self.program}")

        self._start_desktop()

        self.certificates = self.base / "certs"
        subprocess.run(["sh", str(self.support / "make_certs.sh"), str(self.certificates)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       timeout=120)
        self.ca_bundle = self.certificates / "ca.pem"

        self.root = self.base / "root"
        shutil.copytree(FIXTURE_SITES, self.root)
        self.server = self._start_server(self.certificates / "localhost")

        # A bound socket that never listens: connecting to it is refused at once.
        self._closed_socket = socket.socket()
        self._closed_socket.bind(("127.0.0.1", 0))
        self._closers.append(self._closed_socket.close)
        self.refused_port = self._closed_socket.getsockname()[1]

    def _start_desktop(self):
        """The display server and its clipboard."""
        self.display = XDisplay(self.base / "xvfb.log")
        self._closers.append(self.display.close)
        self.clipboard = Clipboard(self.display.name, self.windows)
        self._closers.append(self.clipboard.close)
        if self.windows:
            self.windows.start()
            self._closers.append(self.windows.close)

    def desktop_environment(self):
        """The variables through which the program finds the display server."""
        return {"DISPLAY": self.display.name}

    def _start_server(self, certificate):
        server = TestServer(self.support / "test_server.py", self.root, certificate)
        self._closers.append(server.close)
        return server

    def close(self):
        global _current
        _current = None
        while self._closers:
            self._closers.pop()()
        shutil.rmtree(self.base, ignore_errors=True)

    # --- addresses ---

    def http_url(self, path):
        return f"http://127.0.0.1:{self.server.http_port}/{path}"

    def https_url(self, path, certificate="localhost"):
        """An https address of a server that presents the named certificate of make_certs.sh."""
        if certificate == "localhost":
            port = self.server.https_port
        else:
            if certificate not in self._tls_servers:
                self._tls_servers[certificate] = self._start_server(
                    self.certificates / certificate)
            port = self._tls_servers[certificate].https_port
        return f"https://localhost:{port}/{path}"

    def http6_url(self, path):
        """The address of path on the same server, reached over IPv6."""
        return f"http://[::1]:{self.server.http6_port}/{path}"

    def refused_url(self, path):
        return f"http://127.0.0.1:{self.refused_port}/{path}"

    # --- pages ---

    def publish(self, path, content):
        """Serves content (bytes, or text written as UTF-8) at path from now on."""
        target = self.root / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(content if isinstance(content, bytes) else content.encode())
        return path

    def clipboard_form(self, text):
        """text, put on the clipboard, as the program reads it."""
        return self.windows.clipboard_form(text) if self.windows else text

    def saved_form(self, text):
        """text as the program writes it into a file: each line feed as the platform's line
        end, every other character (a carriage return too) as it is."""
        return text.replace("\n", self.line_end)

    def new_run_folder(self):
        self._runs += 1
        folder = self.base / f"run-{self._runs}"
        folder.mkdir()
        return folder
