#!/bin/sh
# Builds the libFuzzer targets with clang and runs each of them for the given number of seconds
# (120 by default), all side by side. Each starts from the seeds in fuzz/corpus/<target>/
# and keeps what it learns in build-fuzz/corpus/<target>/, so the committed seeds stay small.
# Exits non-zero if any target finds a crash, a sanitizer report, a broken invariant, a hang or
# a leak; the input that did it is left in build-fuzz/findings/. Every line it writes, each
# target's result among them, goes to standard error.
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/stages.sh
. scripts/lib/stages.sh
seconds="${1:-120}"
case "$seconds" in
"" | *[!0-9]* | 0)
    echo "usage: scripts/fuzz.sh [SECONDS]: the seconds each target runs, a whole number above" \
        "0, not \"$seconds\"" >&2
    exit 2
    ;;
esac
# One target a word; fuzz/CMakeLists.txt builds each, from its seeds in fuzz/corpus/<target>/.
targets="fuzz_music fuzz_key_decoder fuzz_line_editor fuzz_recording_reader fuzz_game_code
fuzz_command_line fuzz_page_keys"
# shellcheck disable=SC2086 # one word a target
target_count=$(printf '%s\n' $targets | grep -c '')
build="build-fuzz"

scripts/install-deps.sh

# The clang to build with: clang++ on the PATH, or else the newest clang++-<version> there.
find_clang() {
    if command -v clang++ >/dev/null 2>&1; then
        command -v clang++
        return
    fi
    newest=""
    newest_version=0
    old_ifs="$IFS"
    IFS=:
    for directory in $PATH; do
        for candidate in "$directory"/clang++-[0-9]*; do
            version="${candidate##*clang++-}"
            case "$version" in *[!0-9]* | "") continue ;; esac
            if [ -x "$candidate" ] && [ "$version" -gt "$newest_version" ]; then
                newest="$candidate"
                newest_version="$version"
            fi
        done
    done
    IFS="$old_ifs"
    echo "$newest"
}

# Whether this clang can link a libFuzzer target: its fuzzer runtime is a package of its own.
links_fuzzers() {
    probe=$(mktemp -d)
    printf '%s\n' 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) {' \
        '    return 0;' '}' >"$probe/probe.cpp"
    if "$1" -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
        rm -rf "$probe"
        return 0
    fi
    rm -rf "$probe"
    return 1
}

clang=$(find_clang)
if [ -z "$clang" ]; then
    scripts/install-deps.sh clang
    clang=$(find_clang)
fi
if [ -z "$clang" ]; then
    echo "fuzzing needs clang, and there is none on the PATH" >&2
    exit 1
fi
if ! links_fuzzers "$clang"; then
    major=$("$clang" -dumpversion | cut -d. -f1)
    scripts/install-deps.sh "libclang-rt-$major-dev"
    if ! links_fuzzers "$clang"; then
        echo "$clang cannot link a fuzzer: its libFuzzer runtime (libclang-rt-$major-dev) is missing" >&2
        exit 1
    fi
fi

# shellcheck disable=SC2086 # one word a target
scripts/build.sh "$build" -DCMAKE_CXX_COMPILER="$clang" -DKAZOOTRON_FUZZ=ON \
    -DBUILD_TESTING=OFF -DKAZOOTRON_WERROR="${KAZOOTRON_WERROR:-OFF}" $targets

# What a target asks of libFuzzer beyond what every target gets: the command line answers on
# standard output and error, which would fill the log with an answer a run (the reports of a
# fault still come).
options_of() {
    case "$1" in
    fuzz_command_line) echo "-close_fd_mask=3" ;;
    esac
}

mkdir -p "$build/findings"
for target in $targets; do
    mkdir -p "$build/corpus/$target"
    stage "fuzzing $target for $seconds s"
    # shellcheck disable=SC2046 # its options are words of their own
    "$build/fuzz/$target" "$build/corpus/$target" "fuzz/corpus/$target" $(options_of "$target") \
        -max_total_time="$seconds" -timeout=10 -max_len=1024 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" >"$build/$target.log" 2>&1 &
    echo $! >"$build/$target.pid"
done

with_findings=""
for target in $targets; do
    if wait "$(cat "$build/$target.pid")"; then
        status=0
    else
        status=$?
    fi
    rm -f "$build/$target.pid"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || true)
    if [ "$status" -eq 0 ]; then
        stage "$target: no findings in ${runs:-?} runs"
    else
        failed "fuzzing $target (exit $status)" "$build/$target.log" \
            'broken:|ERROR:|SUMMARY:|runtime error|Test unit written'
        with_findings="$with_findings $target"
    fi
done

if [ -n "$with_findings" ]; then
    stage "fuzzing found faults in:$with_findings"
    exit 1
fi
stage "fuzzing: $target_count targets, $seconds s each, no findings"
