#!/usr/bin/env python3
"""The end of a test run, from CTest's JUnit file: how many tests ran and in what time, each
failed test with the end of its output, and each skipped or disabled test with its reason (a
skip's own words; for a test disabled in its source, the comment above it), and so each case a
passing test file skipped (a browser test's case that its engine cannot do), with its reason.

Usage: test-summary.py JUNIT_FILE SECONDS LOG_FILE
"""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

OUTPUT_LINES_SHOWN = 40
FAILURE_START = re.compile(r"^\s*not ok \d|: Failure$|^\[  FAILED  \]")
SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def skip_reason(output):
    """The line in a skipped test's output that says why it was skipped."""
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    # GoogleTest: "file.cpp:22: Skipped" and then the message on the lines after it.
    for index, line in enumerate(lines):
        if line.endswith(": Skipped") and index + 1 < len(lines):
            return lines[index + 1]
    for line in lines:
        if "skip" in line.lower() and not line.startswith("ok "):
            return re.sub(r"^#?\s*", "", line)
    return lines[-1] if lines else "no reason given"


# node:test's TAP line of a case it skipped: "ok 3 - its name # SKIP the reason".
SKIPPED_CASE = re.compile(r"^\s*ok \d+ - (.*?) # SKIP\b ?(.*)$")


def skipped_cases(output):
    """The cases a test that ran skipped, each with its reason."""
    found = []
    for line in output.splitlines():
        match = SKIPPED_CASE.match(line)
        if match:
            found.append((match.group(1), match.group(2).strip() or "no reason given"))
    return found


def failure_lines(lines):
    """The part of a failed test's output that says what failed: from its first failure (a
    GoogleTest "Failure", a node test's "not ok"), or its end where neither shows."""
    for index, line in enumerate(lines):
        if FAILURE_START.search(line):
            return lines[index:index + OUTPUT_LINES_SHOWN]
    return lines[-OUTPUT_LINES_SHOWN:]


def disabled_reason(name):
    """The comment above a GoogleTest case whose name starts with DISABLED_, and where it is."""
    suite, _, case = name.partition(".")
    pattern = re.compile(r"\b%s\s*,\s*DISABLED_%s\b" % (re.escape(suite), re.escape(case)))
    for directory, _, files in os.walk(os.path.join(SOURCE_ROOT, "tests")):
        for file_name in files:
            if not file_name.endswith(".cpp"):
                continue
            path = os.path.join(directory, file_name)
            with open(path, encoding="utf-8", errors="replace") as source:
                lines = source.read().splitlines()
            for number, line in enumerate(lines):
                if not pattern.search(line):
                    continue
                comment = []
                above = number - 1
                while above >= 0 and lines[above].strip().startswith("//"):
                    comment.insert(0, lines[above].strip().lstrip("/").strip())
                    above -= 1
                text = " ".join(comment)
                # The reason is what follows "Disabled:", where the comment says so.
                text = text.split("Disabled:", 1)[-1].strip() or "no comment says why"
                where = os.path.relpath(path, SOURCE_ROOT)
                return "%s (%s:%d)" % (text, where, number + 1)
    return "disabled in its source"


def timed_out(log_path):
    """The tests CTest stopped at their timeout, which the JUnit file does not say: from its log,
    "  7/90 Test #12: web.webkit.replay.3 ....***Timeout  48.47 sec"."""
    try:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            return set(re.findall(r"Test +#\d+: (\S+) \.*\*\*\*Timeout", log.read()))
    except OSError:
        return set()


def main():
    junit_path, seconds, log_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    stopped = timed_out(log_path)
    cases = ElementTree.parse(junit_path).getroot().findall("testcase")
    passed, failed, skipped, disabled, skipped_inside = [], [], [], [], []
    for case in cases:
        name = case.get("name")
        output = case.findtext("system-out") or ""
        status = case.get("status")
        if case.find("failure") is not None or status == "fail":
            failed.append((name, float(case.get("time") or 0), output))
        elif status == "disabled":
            disabled.append(name)
        elif status == "notrun" or case.find("skipped") is not None:
            skipped.append((name, output))
        else:
            passed.append(name)
            skipped_inside.extend((name, case_name, reason) for case_name, reason in skipped_cases(output))

    counts = ["%d passed" % len(passed)]
    if failed:
        counts.append("%d failed" % len(failed))
    if skipped:
        counts.append("%d skipped" % len(skipped))
    if disabled:
        counts.append("%d disabled" % len(disabled))
    if skipped_inside:
        counts.append("%d cases skipped inside passing tests" % len(skipped_inside))
    print("%d tests in %d:%02d: %s" % (len(cases), seconds // 60, seconds % 60, ", ".join(counts)))

    for name, time, output in failed:
        lines = output.rstrip().splitlines()
        how = "stopped at its timeout after %.1f s" % time if name in stopped else "%.1f s" % time
        print("\nfailed: %s (%s)%s" % (name, how, ", from its output:" if lines else ""))
        for line in failure_lines(lines):
            print("    " + line)
    if skipped or disabled or skipped_inside:
        print()
    for name, output in sorted(skipped):
        print("skipped: %s: %s" % (name, skip_reason(output)))
    for name in sorted(disabled):
        print("disabled: %s: %s" % (name, disabled_reason(name)))
    for name, case_name, reason in sorted(skipped_inside):
        print("skipped in %s: %s: %s" % (name, case_name, reason))
    print("\nthe whole output is in %s, the JUnit file beside it" % os.path.relpath(log_path))


if __name__ == "__main__":
    main()
