#!/bin/sh
# Builds the web edition into web-dist/ (index.html, the script, the WebAssembly and the font)
# with Debian's emscripten, and serves that folder at http://localhost:8000/ (--port N for
# another port). With --build-only it only builds. Any static file server can host web-dist/
# (scripts/release/HOSTING.txt says how); this one is Python's, with the headers HOSTING.txt
# asks for (its security headers read from it), sending the brotli or gzip copy the build lays
# out beside each file that compresses.
# KAZOOTRON_WERROR=ON makes every warning an error, as in the terminal edition's build.
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/stages.sh
. scripts/lib/stages.sh
build="build-web"

build_only=false
port=8000
usage() {
    echo "usage: scripts/web.sh [--build-only] [--port N]" >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
        --build-only) build_only=true ;;
        --port)
            [ $# -ge 2 ] || usage
            port=$2
            shift
            ;;
        --port=*) port=${1#--port=} ;;
        *) usage ;;
    esac
    shift
done
case "$port" in
    "" | *[!0-9]*) echo "scripts/web.sh: the port must be a number from 1 to 65535, not \"$port\"" >&2; exit 2 ;;
esac
if [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "scripts/web.sh: the port must be a number from 1 to 65535, not $port" >&2
    exit 2
fi

# The page's own server (scripts/lib/serve_release.py): Python's, with the headers and the
# compressed copies HOSTING.txt speaks of. With no folder it only sees that the port is free,
# before the build.
serve="scripts/lib/serve_release.py"
if ! $build_only && command -v python3 >/dev/null 2>&1; then
    python3 "$serve" "$port" || exit 2
fi

# emscripten, binaryen's optimiser, node for its tools, the font the page draws with, Python's
# static server, and the node package that minifies the page (esbuild, at its locked version).
scripts/install-deps.sh emscripten binaryen nodejs xfonts-terminus-dos python3
scripts/install-node-packages.sh
# Debian's emscripten runs its JavaScript tools with Debian's node modules; where another node
# comes first on the PATH, this lets it find them.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

stage "building the web edition"
mkdir -p "$build"
if ! { emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DKAZOOTRON_WEB_DIST="$PWD/web-dist" -DKAZOOTRON_WERROR="${KAZOOTRON_WERROR:-OFF}" &&
    cmake --build "$build" -j "$(nproc)"; } >"$build/build.log" 2>&1; then
    failed "building the web edition" "$build/build.log"
    exit 1
fi
stage "the web edition is in web-dist/"
if $build_only; then
    exit 0
fi
exec python3 "$serve" "$port" web-dist
