#!/bin/sh
# Runs scripts/build.sh where pkg-config finds no libraries at all, as on a machine without
# the development packages: configuring must fail in a few lines that name what is missing,
# with the log's path, and leave no half-configured build behind to trip the next run.
# Usage: build_script_test.sh SOURCE_DIRECTORY
set -eu
source="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

set +e
PKG_CONFIG_LIBDIR="$scratch/nothing" "$source/scripts/build.sh" "$scratch/build" kazootron \
    >"$scratch/stdout" 2>"$scratch/out"
status=$?
set -e

fail() {
    echo "$*" >&2
    cat "$scratch/out" >&2
    exit 1
}
[ "$status" -ne 0 ] || fail "the build script went on without ncursesw"
# Every stage and fault is told on standard error, so that ./play leaves standard output to
# the game.
[ ! -s "$scratch/stdout" ] || fail "it wrote on standard output: $(cat "$scratch/stdout")"
grep -q "^configuring$" "$scratch/out" || fail "no configuring stage"
grep -q "ncursesw" "$scratch/out" || fail "the missing library is not named"
grep -q "$scratch/build/configure.log" "$scratch/out" || fail "the log is not named"
! grep -q "^building" "$scratch/out" || fail "it went on to build"
[ "$(grep -c '' "$scratch/out")" -le 16 ] || fail "more than 16 lines"
[ ! -f "$scratch/build/CMakeCache.txt" ] || fail "a half-configured build was left"
