#!/bin/sh
# Builds the web edition into web-dist/ (index.html, the script, the WebAssembly and the font)
# with Debian's emscripten, and serves that folder at http://localhost:8000/. With --build-only
# it only builds. Any static file server can host web-dist/; this one is Python's.
# KAZOOTRON_WERROR=ON makes every warning an error, as in the terminal edition's build.
set -eu
cd "$(dirname "$0")/.."
build=build-web

build_only=false
case "${1:-}" in
    --build-only) build_only=true ;;
    "") ;;
    *)
        echo "usage: scripts/web.sh [--build-only]" >&2
        exit 2
        ;;
esac

# emscripten, node for its tools, the font the page draws with, and Python's static server.
scripts/install-deps.sh emscripten nodejs xfonts-terminus-dos python3
# Debian's emscripten runs its JavaScript tools with Debian's node modules; where another node
# comes first on the PATH, this lets it find them.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

echo "building the web edition"
mkdir -p "$build"
if ! { emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DKAZOOTRON_WEB_DIST="$PWD/web-dist" -DKAZOOTRON_WERROR="${KAZOOTRON_WERROR:-OFF}" &&
    cmake --build "$build" -j "$(nproc)"; } >"$build/build.log" 2>&1; then
    echo "building the web edition failed:" >&2
    grep -E "error|Error|warning" "$build/build.log" | head -n 20 >&2 || true
    echo "the whole output is in $build/build.log" >&2
    exit 1
fi
echo "the web edition is in web-dist/"
if $build_only; then
    exit 0
fi
echo "play it at http://localhost:8000/ (Ctrl-C stops the server)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory web-dist
