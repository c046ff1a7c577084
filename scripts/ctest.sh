#!/bin/sh
# Runs CTest in a build directory, every test once: a test that fails is a fault to find, and a
# second run would hide it. On a terminal one line on standard error counts up in place, cut to
# the terminal's width; elsewhere (CI's log) each failure gets a line as it happens. CTest's
# whole output goes to BUILD/ctest.log and its JUnit file to BUILD/junit.xml, to be read after
# the run; the run ends with a summary that names every failed test with its output and every
# skipped or disabled one with its reason. The status is CTest's.
# Usage: scripts/ctest.sh BUILD [CTEST-ARGUMENT]...
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/stages.sh
. scripts/lib/stages.sh
if [ $# -eq 0 ] || [ ! -f "$1/CTestTestfile.cmake" ]; then
    echo "usage: scripts/ctest.sh BUILD [CTEST-ARGUMENT]...: BUILD is a build directory with" \
        "tests (scripts/build.sh BUILD makes one), not \"${1:-}\"" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
shift

log="$build/ctest.log"
junit="$build/junit.xml"
status_file="$build/ctest.status"
rm -f "$junit"
: >"$log"
echo 1 >"$status_file"

width=0
if [ -t 2 ]; then
    width=$(stty size </dev/tty 2>/dev/null | cut -d' ' -f2) || width=0
    [ -n "$width" ] || width=80
fi

# mawk reads its input in blocks unless told otherwise, which would hold the line back.
awk_options=""
if awk -W version 2>/dev/null | grep -q mawk; then
    awk_options="-W interactive"
fi

started=$(date +%s)
stage "testing"
# shellcheck disable=SC2086 # the awk options are words of their own
{
    status=0
    (cd "$build" && ctest --output-junit "$junit" -j "$(nproc)" "$@") 2>&1 || status=$?
    echo "$status" >"$status_file"
} | awk $awk_options -v width="$width" -v logfile="$log" '
    { print >> logfile; fflush(logfile) }
    # " 29/871 Test #850: web.webkit.record ......***Failed    1.67 sec"
    match($0, /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /) {
        count = substr($0, 1, RLENGTH); sub(/ Test.*/, "", count); sub(/^ */, "", count)
        rest = substr($0, RSTART + RLENGTH); name = rest; sub(/ .*/, "", name)
        if (rest ~ /\*\*\*(Failed|Timeout|Exception)|\*\*\*[A-Z]/ && rest !~ /Skipped|Not Run \(Disabled\)/) {
            failed++
            if (width == 0) printf "failed: %s\n", name > "/dev/stderr"
        } else if (rest ~ /Skipped|Not Run/) {
            skipped++
        }
        if (width > 0) {
            line = sprintf("testing: %s", count)
            if (failed) line = line sprintf(", %d failed", failed)
            if (skipped) line = line sprintf(", %d not run", skipped)
            line = line ": " name
            printf "\r%s\033[K", substr(line, 1, width - 1) > "/dev/stderr"
            fflush("/dev/stderr")
        }
    }
    END { if (width > 0) printf "\r\033[K" > "/dev/stderr" }
'
status=$(cat "$status_file")
rm -f "$status_file"
seconds=$(($(date +%s) - started))

if [ -f "$junit" ]; then
    python3 scripts/test-summary.py "$junit" "$seconds" "$log" >&2
else
    # CTest stopped before it ran a test (a bad argument, no tests): its own words say why.
    tail -n 20 "$log" >&2
fi
exit "$status"
