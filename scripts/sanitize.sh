#!/bin/sh
# Builds the game and every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them all. Any report ends the test that made it with a failure, so a clean run means no
# memory error, leak or undefined behaviour was met by the tests.
set -eu
cd "$(dirname "$0")/.."
build=build-asan

scripts/install-deps.sh --tests
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAZOOTRON_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

# A report stops the program at once and the stack shows where it came from.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
