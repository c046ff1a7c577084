#!/bin/sh
# Configures (the first time, or when given -D settings) and builds the game in a build
# directory, one line per stage: "configuring", then "building" with the build's own progress
# counting up in place on a terminal (and no line at all where the build is already up to
# date), all on standard error, so that the output of the program built and run after it stays
# its own. The tools' output goes to logs in the build directory; on a failure the lines that
# name the fault are shown, with the log's path.
# Usage: scripts/build.sh DIRECTORY [-DNAME=VALUE]... [TARGET]...
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/stages.sh
. scripts/lib/stages.sh
if [ $# -eq 0 ] || [ -z "$1" ]; then
    echo "usage: scripts/build.sh DIRECTORY [-DNAME=VALUE]... [TARGET]..." >&2
    exit 2
fi
build="$1"
shift
settings=""
targets=""
for argument in "$@"; do
    case "$argument" in
    -D*) settings="$settings $argument" ;;
    *) targets="$targets --target $argument" ;;
    esac
done

mkdir -p "$build"
first_build=""
if [ ! -f "$build/CMakeCache.txt" ]; then
    first_build=" (the first build takes about half a minute)"
fi
# Ninja compiles a library's users while the library is still being built, where make waits
# for it layer by layer: the first build takes half the time. A directory keeps the generator it
# was first configured with.
generator=""
if [ -n "$first_build" ] && command -v ninja >/dev/null 2>&1; then
    generator="-G Ninja"
fi
if [ -n "$first_build" ] || [ -n "$settings" ]; then
    stage "configuring"
    # shellcheck disable=SC2086
    if ! cmake -S . -B "$build" $generator -DCMAKE_BUILD_TYPE=RelWithDebInfo $settings \
        >"$build/configure.log" 2>&1; then
        # The lines that name what is missing, without CMake's call stacks.
        failed "configuring" "$build/configure.log" \
            "No package|Could NOT find|not found|CMake Error|^  [A-Za-z]" "^  *(/|Call Stack)"
        # A build directory that never configured is not one to build in next time.
        rm -f "$build/CMakeCache.txt"
        exit 1
    fi
fi

# The build's own progress, "[ 42%]", counts up in place on the stage's line on a terminal
# (Ninja is asked to show it as make does). The stage is named only once the build compiles,
# links or configures again: a build already up to date says nothing, though the steps that
# run every time (the globs checked again, the includes checked against the layers) still go by.
export NINJA_STATUS="[%p] "
status_file="$build/build.status"
started_file="$build/build.started"
echo 1 >"$status_file"
rm -f "$started_file"
: >"$build/build.log"
# shellcheck disable=SC2086
{
    cmake --build "$build" -j "${KAZOOTRON_JOBS:-$(nproc)}" $targets 2>&1 && echo 0 >"$status_file"
} | while IFS= read -r line; do
    printf '%s\n' "$line" >>"$build/build.log"
    case "$line" in
    "["*"%] Building "* | "["*"%] Linking "* | "["*"%] Re-running CMake"*)
        if [ ! -f "$started_file" ]; then
            : >"$started_file"
            printf 'building%s' "$first_build" >&2
        fi
        ;;
    esac
    case "$line" in
    "["*"%]"*)
        if [ -t 2 ] && [ -f "$started_file" ]; then
            percent="${line#\[}"
            percent="${percent%%%*}"
            printf '\rbuilding%s: %s%%' "$first_build" "${percent##* }" >&2
        fi
        ;;
    esac
done
if [ -f "$started_file" ]; then
    printf '\n' >&2
    rm -f "$started_file"
fi
status=$(cat "$status_file")
rm -f "$status_file"
if [ "$status" != "0" ]; then
    failed "building" "$build/build.log"
    exit 1
fi
