#!/bin/sh
# Builds the web edition into web-dist/ (index.html, the script, the WebAssembly and the font)
# with Debian's emscripten, and serves that folder at http://localhost:8000/. With --build-only
# it only builds. Any static file server can host web-dist/; this one is Python's.
set -eu
cd "$(dirname "$0")/.."

build_only=false
case "${1:-}" in
    --build-only) build_only=true ;;
    "") ;;
    *)
        echo "usage: scripts/web.sh [--build-only]" >&2
        exit 2
        ;;
esac

scripts/install-deps.sh --web
# Debian's emscripten runs its JavaScript tools with Debian's node modules; where another node
# comes first on the PATH, this lets it find them.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DKAZOOTRON_WEB_DIST="$PWD/web-dist" >/dev/null
cmake --build build-web -j "$(nproc)"
echo "The web edition is in web-dist/."
if $build_only; then
    exit 0
fi
echo "Play it at http://localhost:8000/ (Ctrl-C stops the server)."
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory web-dist
