#!/usr/bin/python3
"""Runs the tests of one build tree with ctest and prints one line per test
tier (the tests' ctest label): how many passed, and which failed. ctest's
whole output goes to a log file; the output of each failed test follows in
full.

Usage: run-tests.py BUILD_DIR LOG [CTEST ARGS...]
"""

import json
import re
import subprocess
import sys
import time

# A test's result line, as ctest prints it once the test has ended:
#   " 9/11 Test  #9: e2e_soak .........***Failed   36.79 sec"
# A name may hold blanks (a parameterised test's "  # GetParam() = ...").
RESULT = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (.*?) \.*(?:   |\*\*\*)(\S.*?)\s+[\d.]+ sec$")
# Lines of ctest's own that end the output printed after a failed test.
CTEST_LINE = re.compile(
    r"^(\s*\d+/\d+ Test\s+#|\s+Start\s+\d+: |\d+% tests passed|The following tests|"
    r"Label Time Summary|Total Test time|Errors while running CTest)")


def tiers_of(build_dir):
    """Each test's labels, by name; tests without a label are set-up."""
    shown = subprocess.run(["ctest", "--test-dir", build_dir, "--show-only=json-v1"],
                           check=True, capture_output=True, text=True).stdout
    tiers = {}
    for test in json.loads(shown)["tests"]:
        labels = [p["value"] for p in test.get("properties", []) if p["name"] == "LABELS"]
        tiers[test["name"]] = labels[0] if labels else ["set-up"]
    return tiers


def failed_outputs(lines, failed):
    """The lines ctest printed after each failed test's result line."""
    blocks, current = [], None
    for line in lines:
        result = RESULT.match(line)
        if result or CTEST_LINE.match(line):
            current = None
        if result and result.group(1) in failed:
            current = [line]
            blocks.append(current)
        elif current is not None:
            current.append(line)
    return blocks


def main():
    build_dir, log = sys.argv[1], sys.argv[2]
    started = time.monotonic()
    with open(log, "w") as out:
        ctest = subprocess.run(["ctest", "--test-dir", build_dir, "--output-on-failure"] + sys.argv[3:],
                               stdout=out, stderr=subprocess.STDOUT)
    took = round(time.monotonic() - started)
    with open(log, errors="replace") as f:
        lines = f.read().splitlines()

    results = {m.group(1): m.group(2) for m in map(RESULT.match, lines) if m}
    tiers = tiers_of(build_dir)
    failed = {name for name, status in results.items() if status not in ("Passed", "Skipped")}
    order = []
    for name in tiers:
        for tier in tiers[name]:
            if tier not in order:
                order.append(tier)
    for tier in order:
        names = [n for n in tiers if tier in tiers[n]]
        passed = sum(results.get(n) == "Passed" for n in names)
        skipped = sum(results.get(n) == "Skipped" for n in names)
        bad = [f"{n} ({results.get(n, 'not run')})" for n in names
               if results.get(n) not in ("Passed", "Skipped")]
        if tier == "set-up" and not bad:
            continue
        print(f"{tier + ' tests':20}{passed} of {len(names)} passed"
              + (f", {skipped} skipped" if skipped else "")
              + (", failed: " + ", ".join(bad) if bad else ""))
    print(f"{'':20}({took} s; details in {log})")

    for block in failed_outputs(lines, failed):
        print("\n".join(block))
    if ctest.returncode and not failed:
        # ctest failed before or beside the tests (no tests, a bad argument).
        print("\n".join(lines[-20:]))
    return ctest.returncode


if __name__ == "__main__":
    sys.exit(main())
