#!/bin/sh
# Builds the game and every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them all. Any report ends the test that made it with a failure, so a clean run means no
# memory error, leak or undefined behaviour was met by the tests. (The package tests build a
# package of their own, and the browser tests play the web edition's WebAssembly, which this
# build does not make: neither has anything to do with the sanitizers, and both are left out.)
set -eu
cd "$(dirname "$0")/.."
build="build-asan"

scripts/install-deps.sh --tests python3
scripts/build.sh "$build" -DKAZOOTRON_SANITIZE=ON -DKAZOOTRON_WERROR="${KAZOOTRON_WERROR:-OFF}"

# A report stops the program at once and the stack shows where it came from.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
exec scripts/ctest.sh "$build" -LE "^(package|web.*)$"
