#!/usr/bin/env python3
"""Runs the end-to-end tests of clip2md (every test_*.py beside this file) in one World.

Usage: run_e2e.py --program PATH_OF_clip2md --support tests/app/support [-k PATTERN]...
"""

import argparse
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import e2e_world  # noqa: E402  (found through the path set just above)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the clip2md executable")
    parser.add_argument("--support", required=True,
                        help="the folder of test_server.py and make_certs.sh")
    parser.add_argument("-k", dest="patterns", action="append",
                        help="run only the tests whose name holds this text (repeatable)")
    args = parser.parse_args()

    loader = unittest.TestLoader()
    if args.patterns:
        loader.testNamePatterns = [f"*{pattern}*" for pattern in args.patterns]
    suite = loader.discover(str(HERE), pattern="test_*.py", top_level_dir=str(HERE))

    world = e2e_world.World(args.program, args.support)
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
    passed = result.testsRun - failed - len(result.skipped)
    print(f"clip2md e2e: {passed} passed, {failed} failed, {len(result.skipped)} skipped")
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
