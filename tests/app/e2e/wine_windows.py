"""The Windows build of clip2md, run under wine in the end-to-end tests (run_e2e.py --wine).

wine runs clip2md.exe in the prefix that WINEPREFIX names, on the World's X display, whose
clipboard wine hands to the Windows program as CF_UNICODETEXT. The program names its files in
UTF-16, which wine writes as UTF-8 names, and writes CR LF line ends into them. Paths that the
program gets (the CA file) are given in the Windows form of wine's Z: drive.

Before a test goes on after changing the clipboard, clipboard_probe.exe shows that Windows
programs read the new content. The only stand-in is Explorer: explorer_stub.exe takes the place of C:\\windows\\explorer.exe,
the file that clip2md starts, and records each command line it is started with; wine's own
desktop process, which serves the clipboard, runs from system32 and is left alone.
"""

import os
import re
import shutil
import subprocess
from pathlib import Path, PureWindowsPath

# How clip2md starts Explorer: the folder always in quotes, since Explorer splits at commas.
EXPLORER_COMMAND = re.compile(r'explorer "(?P<folder>[^"]*)"')

LONE_LINE_FEED = re.compile(r"(?<!\r)\n")

WINESERVER_TIMEOUT = 60.0  # hang guard for the wine processes of earlier tests to end


class WineWindows:
    line_end = "\r\n"
    # A Chinese folder name with a space: the program must pass it to Windows as UTF-16 and to
    # Explorer in quotes.
    work_folder_name = "工作 目录"
    # Why tests of the Linux suite do not apply here.
    untrusted_ca_skip = ("wine's Schannel accepts any certificate when no CA file is given; the "
                         "Linux suite checks the refusal")
    no_clipboard_tool_skip = ("Windows programs read the clipboard through the Win32 API, with "
                              "no tool that could hang")
    ownerless_clipboard_skip = ("a Windows clipboard keeps its text when the program that copied "
                                "it ends, and wine keeps the X clipboard's last text likewise")
    disk_full_skip = ("on a nearly full Linux disk wine writes part of the data and its C library "
                      "then reports EINVAL, where Windows reports the full disk")
    # What the C library on Windows says when a read-only volume refuses a new file.
    read_only_reason = "Permission denied"

    def __init__(self, wine, explorer_stub, clipboard_probe):
        self.wine = wine
        self.explorer_stub = Path(explorer_stub)
        self.clipboard_probe = Path(clipboard_probe)
        self.prefix = Path(os.environ.get("WINEPREFIX", ""))
        self.explorer = self.prefix / "drive_c" / "windows" / "explorer.exe"
        self.original_explorer = self.explorer.with_name("explorer.exe.clip2md-e2e-original")

    def start(self):
        """Waits for the wine processes of earlier tests (which may serve another display), then
        puts the Explorer stand-in in place."""
        if not os.environ.get("WINEPREFIX") or not self.explorer.is_file():
            raise RuntimeError("WINEPREFIX must name an initialised wine prefix "
                               "(scripts/test-windows makes one)")
        self.wait_for_wineserver()
        if not self.original_explorer.exists():
            shutil.copy2(self.explorer, self.original_explorer)
        shutil.copy2(self.explorer_stub, self.explorer)

    def close(self):
        self.wait_for_wineserver()
        if self.original_explorer.exists():
            shutil.move(self.original_explorer, self.explorer)

    def wait_for_wineserver(self):
        subprocess.run(["wineserver", "-w"], env=dict(os.environ, **self.environment()),
                       timeout=WINESERVER_TIMEOUT, check=False)

    def command(self, program):
        return [self.wine, str(program)]

    @staticmethod
    def clipboard_form(text):
        """text, put on the X clipboard, as Windows programs read it: wine ends its lines with
        CR LF, as Windows text on the clipboard does."""
        return LONE_LINE_FEED.sub("\r\n", text)

    def read_clipboard(self, env):
        """What a Windows program reads from the clipboard as text (bytes, UTF-8), or None when
        it holds no text; env gives the display."""
        result = subprocess.run(self.command(self.clipboard_probe),
                                env=dict(env, **self.environment()), stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=WINESERVER_TIMEOUT)
        return {0: result.stdout, 1: None}.get(result.returncode, "could not open it")

    def environment(self, record=None):
        """The variables a Windows run needs on top of the World's; the calls of the Explorer
        stand-in go to record."""
        env = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=",
               # wine names files in the encoding of the locale.
               "LC_ALL": "C.UTF-8"}
        env.update((name, os.environ[name]) for name in ("WINEPREFIX",) if name in os.environ)
        if record is not None:
            env["CLIP2MD_E2E_EXPLORER_RECORD"] = self.windows_path(record)
        return env

    @staticmethod
    def windows_path(path):
        """path as the Windows program sees it: wine's Z: drive is the root folder."""
        return str(PureWindowsPath("Z:\\", *Path(path).resolve().parts[1:]))

    def linux_path(self, windows_path):
        """A path the Windows program names, on the Z: drive or in the prefix's C: drive, as a
        Linux path."""
        windows = PureWindowsPath(windows_path)
        root = Path("/") if windows.drive.upper() == "Z:" else self.prefix / "drive_c"
        return root.joinpath(*windows.parts[1:])

    @staticmethod
    def opened_folders(record):
        """The folders Explorer was started on, as Linux paths, one a call; a call that was not
        started as expected stays as it was, for the test to show."""
        if not record.exists():
            return []
        folders = []
        for line in record.read_text(encoding="utf-8").splitlines():
            match = EXPLORER_COMMAND.fullmatch(line)
            windows = PureWindowsPath(match["folder"]) if match else None
            if windows is None or windows.drive.upper() != "Z:":
                folders.append(line)
            else:
                folders.append(str(Path("/", *windows.parts[1:])))
        return folders
