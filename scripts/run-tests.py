#!/usr/bin/python3
"""Runs one tier of tests, the ctest tests of one build tree, and prints one
line per label (how many ctest entries passed, how many test cases they
ran, which failed), then the tier's line with its time. ctest's whole output
goes to a log file, its JUnit report beside it; the output of each failed
test follows in full.

Usage: run-tests.py TIER BUILD_DIR LOG [CTEST ARGS...]
"""

import json
import os
import re
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

# How the programs report how many cases they ran: GoogleTest's summary,
# Python's unittest. A program that reports no count is one case.
CASE_COUNTS = [
    re.compile(r"^\[==========\] (\d+) tests? from \d+ test suites? ran", re.M),
    re.compile(r"^Ran (\d+) tests? in ", re.M),
]


def labels_of(build_dir, ctest_args):
    """Each test's labels, by name, in ctest's order; tests without a label
    are set-up."""
    shown = subprocess.run(["ctest", "--test-dir", build_dir, "--show-only=json-v1"] + ctest_args,
                           check=True, capture_output=True, text=True).stdout
    labels = {}
    for test in json.loads(shown)["tests"]:
        values = [p["value"] for p in test.get("properties", []) if p["name"] == "LABELS"]
        labels[test["name"]] = values[0] if values else ["set-up"]
    return labels


def case_count(output):
    """The test cases that one test's output reports it ran."""
    for pattern in CASE_COUNTS:
        counts = pattern.findall(output)
        if counts:
            return sum(map(int, counts))
    return 1


def read_report(path):
    """Each test's result ("Passed", "Skipped", "Failed", "Not Run", ...)
    and output, by name, from ctest's JUnit report."""
    results = {}
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        out = case.find("system-out")
        skipped = case.find("skipped")
        # A test that a failed fixture kept from running is not skipped.
        if case.get("status") == "run":
            result = "Passed"
        elif skipped is not None and skipped.get("message", "").startswith("SKIP_"):
            result = "Skipped"
        else:
            result = {"fail": "Failed", "notrun": "Not Run"}.get(case.get("status"), case.get("status"))
        results[case.get("name")] = (result, (out.text or "") if out is not None else "")
    return results


def summary(title, names, results):
    """The line 'TITLE N of M passed, C cases', with what was skipped and
    what failed; and the names of those that failed."""
    result = {n: results.get(n, ("Not Run", ""))[0] for n in names}
    failed = [n for n in names if result[n] not in ("Passed", "Skipped")]
    cases = sum(case_count(results[n][1]) for n in names if result[n] in ("Passed", "Failed"))
    skipped = sum(r == "Skipped" for r in result.values())
    line = (f"{title:20}{len(names) - skipped - len(failed)} of {len(names)} passed, "
            f"{cases} case{'' if cases == 1 else 's'}"
            + (f", {skipped} skipped" if skipped else "")
            + (", failed: " + ", ".join(f"{n} ({result[n]})" for n in failed) if failed else ""))
    return line, failed


def main():
    tier, build_dir, log = sys.argv[1:4]
    ctest_args = sys.argv[4:]
    report = os.path.abspath(log.removesuffix(".log") + ".xml")
    if os.path.exists(report):
        os.remove(report)  # an earlier run's must not stand in for this one's
    started = time.monotonic()
    with open(log, "w") as out:
        # The passed tests' output is kept whole, for their case counts.
        ctest = subprocess.run(
            ["ctest", "--test-dir", build_dir, "--output-on-failure", "--output-junit", report,
             "--test-output-size-passed", "10000000", "--test-output-size-failed", "10000000"]
            + ctest_args, stdout=out, stderr=subprocess.STDOUT)
    took = round(time.monotonic() - started)
    labels = labels_of(build_dir, ctest_args)
    try:
        results = read_report(report)
    except (OSError, ElementTree.ParseError):
        results = {}

    order = []
    for name in labels:
        order += [label for label in labels[name] if label not in order]
    for label in order:
        line, failed = summary(label + " tests", [n for n in labels if label in labels[n]], results)
        if label != "set-up" or failed:
            print(line)
    line, failed = summary(tier + " tier", list(labels), results)
    print(f"{line}; {took} s; details in {log}")

    for name in failed:
        result, output = results.get(name, ("Not Run", ""))
        print(f"--- {name}: {result} ---\n{output.rstrip()}")
    if ctest.returncode and not failed:
        # ctest failed before or beside the tests (no tests, a bad argument).
        with open(log, errors="replace") as f:
            print("\n".join(f.read().splitlines()[-20:]))
    return ctest.returncode


if __name__ == "__main__":
    sys.exit(main())
