#!/bin/sh
# Builds the game and its benchmarks (RelWithDebInfo, in build-bench) and runs every benchmark:
# pacing, CPU, start-up, terminal output, sound quality, sound latency, peak memory and replay,
# and the web edition's figures in headless Chromium beside them, with key to tone as heard at
# a PulseAudio null sink in Chromium, Firefox and WebKit on a virtual display, printed as one
# table beside what a player would accept. Extra arguments go to the bench (part names, see bench/main.cpp).
# Exits non-zero if any figure falls short. Run it on a quiet machine.
set -eu
cd "$(dirname "$0")/.."
build="build-bench"

# Built as every script builds, one stage line on standard error, the tools' output kept in a
# log that is shown, with its path, only if the build fails.
scripts/build.sh "$build" kazootron kazootron_bench
scripts/web.sh --build-only
# The web figures are Chromium's, driven by puppeteer-core; key to tone is heard in all three
# engines, played into a PulseAudio server of the bench's own (WebKit through GStreamer's
# PulseAudio sink) and captured with parec.
scripts/install-deps.sh chromium firefox-esr webkit2gtk-driver xvfb pulseaudio pulseaudio-utils \
    gstreamer1.0-pulseaudio
scripts/install-node-packages.sh
exec "$build/kazootron_bench" --binary "$build/kazootron" --web-script bench/web_bench.mjs "$@"
