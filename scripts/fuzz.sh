#!/bin/sh
# Builds the libFuzzer targets with clang and runs each of them for the given number of seconds
# (120 by default), all four side by side. Each starts from the seeds in fuzz/corpus/<target>/
# and keeps what it learns in build-fuzz/corpus/<target>/, so the committed seeds stay small.
# Exits non-zero if any target finds a crash, a sanitizer report, a broken invariant, a hang or
# a leak; the input that did it is left in build-fuzz/findings/.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-120}"
targets="fuzz_music fuzz_key_decoder fuzz_line_editor fuzz_recording_reader"
build=build-fuzz

scripts/install-deps.sh --tests
# libFuzzer comes with clang's runtime libraries, which a fresh machine may lack.
missing=""
for package in clang libclang-rt-14-dev; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing the missing Debian packages:$missing"
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
    else
        sudo apt-get update -qq
        sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
    fi
fi

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DKAZOOTRON_FUZZ=ON >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j "$(nproc)" --target $targets

mkdir -p "$build/findings"
for target in $targets; do
    mkdir -p "$build/corpus/$target"
    echo "Fuzzing $target for $seconds s"
    "$build/fuzz/$target" "$build/corpus/$target" "fuzz/corpus/$target" \
        -max_total_time="$seconds" -timeout=10 -max_len=1024 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" >"$build/$target.log" 2>&1 &
    echo $! >"$build/$target.pid"
done

failed=""
for target in $targets; do
    if wait "$(cat "$build/$target.pid")"; then
        status=0
    else
        status=$?
    fi
    rm -f "$build/$target.pid"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || true)
    if [ "$status" -eq 0 ]; then
        echo "$target: no findings in ${runs:-?} runs"
    else
        echo "$target: FINDING (exit $status); log $build/$target.log"
        grep -E 'broken:|ERROR:|SUMMARY:|runtime error|Test unit written' "$build/$target.log" || true
        failed="$failed $target"
    fi
done

if [ -n "$failed" ]; then
    echo "Fuzzing found faults in:$failed" >&2
    exit 1
fi
echo "Fuzzing: 4 targets, $seconds s each, no findings"
