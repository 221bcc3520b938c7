"""The World of the Wayland end-to-end tests: sway in headless mode as the compositor, with
XWayland for X programs, in place of Xvfb.

sway refuses to run as root. Run as root, the World starts it as an unprivileged user of its own
(made with useradd when missing), with a runtime folder of that user's; the program and the
clipboard tools then reach the compositor through the absolute path of its socket in
WAYLAND_DISPLAY. XWayland lets in only the user that started it, so the session lets the test's
user in as well (xhost) before it says that it is ready.
"""

import os
import pwd
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from e2e_world import (CLIPBOARD_TIMEOUT, START_TIMEOUT, Clipboard, World,
                       dying_with_this_process, stop_process, wait_until)

SESSION_USER = "clip2md-wayland"

REQUIRED_TOOLS = {
    "sway": "sway",
    "Xwayland": "xwayland",
    "xhost": "x11-xserver-utils",
    "wl-copy": "wl-clipboard",
    "wl-paste": "wl-clipboard",
    "xclip": "xclip",
    "openssl": "openssl",
}

# Once XWayland runs and lets the test's user in, its display name goes to the ready file
# (written whole, then renamed, so that it is never read half written).
SWAY_CONFIG = """xwayland force
exec sh -c 'xhost +si:localuser:{user} >/dev/null; \\
    printf "%s\\n" "$DISPLAY" > {ready}.part && mv {ready}.part {ready}'
"""

HEADLESS = {"WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}


def session_account():
    """(uid, gid) of the user that sway runs as when this process is root; None otherwise."""
    if os.geteuid() != 0:
        return None
    try:
        entry = pwd.getpwnam(SESSION_USER)
    except KeyError:
        useradd = shutil.which("useradd", path=f"{os.environ.get('PATH', '')}:/usr/sbin:/sbin")
        if useradd is None:
            raise RuntimeError("sway cannot run as root, and there is no useradd to make "
                               f"the user {SESSION_USER}") from None
        subprocess.run([useradd, "--system", "--no-create-home", "--shell", "/usr/sbin/nologin",
                        SESSION_USER], check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=START_TIMEOUT)
        entry = pwd.getpwnam(SESSION_USER)
    return entry.pw_uid, entry.pw_gid


class SwaySession:
    """A headless sway with XWayland, in a runtime folder of its own."""

    def __init__(self, log_path):
        account = session_account()
        self.runtime_dir = Path(tempfile.mkdtemp(prefix="clip2md-sway-"))
        ready = self.runtime_dir / "xwayland-display"
        config = self.runtime_dir / "config"
        config.write_text(SWAY_CONFIG.format(user=pwd.getpwuid(os.geteuid()).pw_name,
                                             ready=ready))
        as_user = {}
        if account is not None:
            for path in (self.runtime_dir, config):
                os.chown(path, *account)
            as_user = {"user": account[0], "group": account[1], "extra_groups": []}
        env = dict(HEADLESS, PATH=os.environ.get("PATH", "/usr/bin:/bin"),
                   HOME=str(self.runtime_dir), XDG_RUNTIME_DIR=str(self.runtime_dir))
        with open(log_path, "wb") as log:
            self.process = subprocess.Popen(["sway", "--config", str(config)], env=env,
                                            cwd=self.runtime_dir, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=log,
                                            preexec_fn=dying_with_this_process(), **as_user)
        try:
            self.x_display = self._wait_for_ready_file(ready, log_path)
            sockets = [path for path in self.runtime_dir.glob("wayland-*")
                       if path.suffix != ".lock"]
            if len(sockets) != 1:
                raise RuntimeError(f"sway made the sockets {sockets}; see {log_path}")
            self.wayland_display = str(sockets[0])
        except BaseException:
            self.close()
            raise

    def _wait_for_ready_file(self, ready, log_path):
        deadline = time.monotonic() + START_TIMEOUT
        while not ready.exists():
            if self.process.poll() is not None:
                raise RuntimeError(f"sway ended with status {self.process.returncode}; "
                                   f"see {log_path}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"sway was not ready within {START_TIMEOUT:.0f} s; "
                                   f"see {log_path}")
            time.sleep(0.05)
        return ready.read_text().strip()

    def close(self):
        stop_process(self.process)
        shutil.rmtree(self.runtime_dir, ignore_errors=True)


class WaylandClipboard:
    """The Wayland clipboard, owned by a wl-copy that we started; it stays in the foreground, so
    that it is ours to stop. After every change the content is read back, so that a test never
    races the hand-over."""

    def __init__(self, wayland_display):
        self.env = dict(os.environ, WAYLAND_DISPLAY=wayland_display)
        self.env.pop("DISPLAY", None)
        self.owner = None

    def set(self, text):
        self._own(text.encode())
        wait_until(lambda: self._paste("--no-newline", "--type", "text") == text.encode(),
                         f"the clipboard to hold {text!r}")

    def set_data(self, data, media_type):
        """Offers data as media_type (such as image/png) and as nothing else."""
        self._own(data, "--type", media_type)
        wait_until(lambda: self._paste("--list-types") == f"{media_type}\n".encode(),
                         f"the clipboard to offer {media_type}")

    def close(self):
        if self.owner is not None:
            stop_process(self.owner)

    def _own(self, data, *options):
        previous = self.owner
        self.owner = subprocess.Popen(["wl-copy", "--foreground", *options],
                                      stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL, env=self.env)
        self.owner.stdin.write(data)
        self.owner.stdin.close()
        if previous is not None:
            stop_process(previous)

    def _paste(self, *options):
        result = subprocess.run(["wl-paste", *options], env=self.env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=CLIPBOARD_TIMEOUT)
        return result.stdout if result.returncode == 0 else None


class WaylandWorld(World):
    """clipboard is the Wayland one; x_clipboard the one of XWayland, owned by an X program."""

    required_tools = REQUIRED_TOOLS

    def _start_desktop(self):
        self.session = SwaySession(self.base / "sway.log")
        self._closers.append(self.session.close)
        self.clipboard = WaylandClipboard(self.session.wayland_display)
        self._closers.append(self.clipboard.close)
        self.x_clipboard = Clipboard(self.session.x_display)
        self._closers.append(self.x_clipboard.close)

    def desktop_environment(self):
        return {"WAYLAND_DISPLAY": self.session.wayland_display,
                "DISPLAY": self.session.x_display}


