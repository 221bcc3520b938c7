#!/usr/bin/env python3
"""Runs the end-to-end tests of clip2md (every test_*.py beside this file) in one World.

Usage: run_e2e.py --program PATH_OF_clip2md --support tests/app/support [--module NAME]
       [-k PATTERN]...
       [--wine WINE --explorer-stub explorer_stub.exe --clipboard-probe clipboard_probe.exe]
       [--wayland]

With --module NAME, only the tests of test_NAME.py run (ctest runs each module so).

With --wine, the program is the Windows build, run under wine (see wine_windows.py). With
--wayland, the tests are those of every wayland_test_*.py instead (wayland_test_NAME.py with
--module), on a Wayland desktop (see wayland_world.py).
"""

import argparse
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import e2e_world  # noqa: E402  (found through the path set just above)
import wayland_world  # noqa: E402
import wine_windows  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the clip2md executable")
    parser.add_argument("--support", required=True,
                        help="the folder of test_server.py and make_certs.sh")
    parser.add_argument("--module", help="run only the tests of test_MODULE.py")
    parser.add_argument("-k", dest="patterns", action="append",
                        help="run only the tests whose name holds this text (repeatable)")
    parser.add_argument("--wine", help="run the program, a Windows build, with this wine")
    parser.add_argument("--explorer-stub",
                        help="with --wine: the Windows program that stands in for Explorer")
    parser.add_argument("--clipboard-probe",
                        help="with --wine: the Windows program that shows the clipboard's text")
    parser.add_argument("--wayland", action="store_true",
                        help="run the Wayland tests, under sway")
    args = parser.parse_args()
    if len({bool(args.wine), bool(args.explorer_stub), bool(args.clipboard_probe)}) > 1:
        parser.error("--wine, --explorer-stub and --clipboard-probe go together")
    if args.wayland and args.wine:
        parser.error("--wayland is for the programs of this system, not --wine")

    loader = unittest.TestLoader()
    if args.patterns:
        loader.testNamePatterns = [f"*{pattern}*" for pattern in args.patterns]
    prefix = "wayland_test_" if args.wayland else "test_"
    if args.module and not (HERE / f"{prefix}{args.module}.py").is_file():
        parser.error(f"no module {prefix}{args.module}.py beside this script")
    suite = loader.discover(str(HERE), pattern=f"{prefix}{args.module or '*'}.py",
                            top_level_dir=str(HERE))

    if args.wayland:
        world = wayland_world.WaylandWorld(args.program, args.support)
    else:
        windows = (wine_windows.WineWindows(args.wine, args.explorer_stub, args.clipboard_probe)
                   if args.wine else None)
        world = e2e_world.World(args.program, args.support, windows)
    try:
        world.start()
    except e2e_world.SetupError as error:
        print(f"clip2md e2e: cannot set up the tests: {error}", file=sys.stderr)
        return 1
    try:
        result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    finally:
        world.close()

    # A test with failing sub-tests shows up once per failing case; count it once.
    failed = len({getattr(test, "test_case", test).id()
                  for test, _ in result.failures + result.errors}
                 | {test.id() for test in result.unexpectedSuccesses})
    known_faults = len(result.expectedFailures)
    passed = result.testsRun - failed - len(result.skipped) - known_faults
    area = f" {args.module}" if args.module else ""
    print(f"clip2md e2e{area}: {passed} passed, {failed} failed, {len(result.skipped)} skipped, "
          f"{known_faults} known faults (marked as expected failures)")
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
