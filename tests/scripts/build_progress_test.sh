#!/bin/sh
# What scripts/build.sh says of a build, with a stand-in for cmake that prints what Ninja or
# make print: "building" once where the build compiles, links or configures again, and nothing
# at all where it is up to date, though the steps that run every time still go by.
# Usage: build_progress_test.sh SOURCE_DIRECTORY SITUATION
set -eu
source="$1"
situation="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The build's output, and whether it builds.
case "$situation" in
NinjaUpToDate)
    builds=false
    output='[  0%] Re-checking globbed directories...
[100%] Checking the includes against the layer rules'
    ;;
MakeUpToDate)
    builds=false
    output='[  0%] Re-checking globbed directories...
[  0%] Built target kazootron_layers
Consolidate compiler generated dependencies of target kazootron_platform_base
[ 12%] Built target kazootron_platform_base
[100%] Built target kazootron'
    ;;
NinjaCompiles)
    builds=true
    output='[  0%] Re-checking globbed directories...
[ 50%] Building CXX object CMakeFiles/kazootron.dir/editions/terminal/main.cpp.o
[100%] Linking CXX executable kazootron'
    ;;
MakeLinksOnly)
    builds=true
    output='[ 12%] Built target kazootron_platform_base
[ 99%] Linking CXX executable kazootron
[100%] Built target kazootron'
    ;;
NinjaConfiguresAgain)
    builds=true
    output='[  0%] Re-running CMake...
-- Configuring done'
    ;;
*)
    echo "no such situation: $situation" >&2
    exit 2
    ;;
esac

# The stand-in is asked only to build: the directory is configured already.
mkdir -p "$scratch/bin" "$scratch/build"
: >"$scratch/build/CMakeCache.txt"
printf '%s\n' "$output" >"$scratch/output"
cat >"$scratch/bin/cmake" <<STANDIN
#!/bin/sh
[ "\$1" = "--build" ] || { echo "the stand-in only builds: \$*" >&2; exit 1; }
cat "$scratch/output"
STANDIN
chmod +x "$scratch/bin/cmake"

set +e
PATH="$scratch/bin:$PATH" "$source/scripts/build.sh" "$scratch/build" kazootron \
    >"$scratch/stdout" 2>"$scratch/stderr"
status=$?
set -e

fail() {
    echo "$*" >&2
    echo "the build's output:" >&2
    cat "$scratch/output" >&2
    echo "what the script said:" >&2
    cat "$scratch/stderr" >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "the script failed with status $status"
[ ! -s "$scratch/stdout" ] || fail "it wrote on standard output: $(cat "$scratch/stdout")"
if $builds; then
    [ "$(cat "$scratch/stderr")" = "building" ] || fail "not the one line \"building\""
else
    [ ! -s "$scratch/stderr" ] || fail "it said something of a build that was up to date"
fi
