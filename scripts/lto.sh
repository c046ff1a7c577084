#!/bin/sh
# Builds the game and every test with link-time optimisation (-flto=auto), as distributions
# build packages, in build-lto, and runs the unit tests, ending as every test run does with the
# summary of what failed and why. KAZOOTRON_WERROR=ON makes a warning, at compile or at link
# time, fail the build.
set -eu
cd "$(dirname "$0")/.."
build="build-lto"

scripts/install-deps.sh --tests python3
scripts/build.sh "$build" -DCMAKE_CXX_FLAGS=-flto=auto -DCMAKE_EXE_LINKER_FLAGS=-flto=auto \
    -DKAZOOTRON_WERROR="${KAZOOTRON_WERROR:-OFF}"
exec scripts/ctest.sh "$build" -L unit
