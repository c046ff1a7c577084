#!/bin/sh
# Builds the game and its benchmarks (RelWithDebInfo, in build-bench) and runs every benchmark:
# pacing, CPU, start-up, terminal output, sound quality, sound latency, peak memory and replay,
# and the web edition's figures in headless Chromium beside them, printed as one table beside
# what a player would accept. Extra arguments go to the bench (part names, see bench/main.cpp).
# Exits non-zero if any figure falls short. Run it on a quiet machine.
set -eu
cd "$(dirname "$0")/.."
build="build-bench"

# Built as every script builds, one stage line on standard error, the tools' output kept in a
# log that is shown, with its path, only if the build fails.
scripts/build.sh "$build" kazootron kazootron_bench
scripts/web.sh --build-only
# The web figures are Chromium's, driven by puppeteer-core.
scripts/install-deps.sh chromium
scripts/install-node-packages.sh
exec "$build/kazootron_bench" --binary "$build/kazootron" --web-script bench/web_bench.mjs "$@"
