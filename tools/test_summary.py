#!/usr/bin/env python3
"""tools/test_summary.py RESULTS_FOLDER: counts the GoogleTest cases that the test run's shares
wrote to RESULTS_FOLDER (one JSON file each) and prints one line: N passed, N failed, N skipped.
Exits 1 when a case failed or no result was written."""
import glob
import json
import os
import sys


def main():
    folder = sys.argv[1]
    passed = failed = skipped = 0
    files = sorted(glob.glob(os.path.join(folder, "*.json")))
    for path in files:
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
        for suite in report.get("testsuites", []):
            for case in suite.get("testsuite", []):
                if case.get("failures"):
                    failed += 1
                elif case.get("result") == "SKIPPED" or case.get("status") == "NOTRUN":
                    skipped += 1
                else:
                    passed += 1
    print(f"GoogleTest cases counted from {len(files)} test processes")
    print(f"tests: {passed} passed, {failed} failed, {skipped} skipped")
    return 1 if failed or not files else 0


if __name__ == "__main__":
    sys.exit(main())
