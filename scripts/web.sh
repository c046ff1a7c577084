#!/bin/sh
# Builds the web edition into web-dist/ (index.html, the script, the WebAssembly and the font)
# with Debian's emscripten, and serves that folder at http://localhost:8000/ (--port N for
# another port). With --build-only it only builds. Any static file server can host web-dist/
# (scripts/release/HOSTING.txt says how); this one is Python's, with the headers HOSTING.txt
# asks for (its security headers read from it) and gzip for what compresses.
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

# Python's static server, but a port already taken is one line and status 2, and Ctrl-C ends
# it quietly. With no folder it only sees that the port is free, before the build.
serve='
import functools, gzip, http.server, io, os, re, sys
port = int(sys.argv[1])
# Every file but the page, the worker and the manifest is named by its contents: it may be
# kept for a year. Those three are checked each time, so that a new release is seen.
fixed = {"/", "/index.html", "/service-worker.js", "/manifest.webmanifest"}
compressible = re.compile(r"\.(html|js|css|wasm|font|svg|webmanifest|txt)$")
zipped = {}
# The headers HOSTING.txt asks for on every file, as it says them: its lines of four spaces,
# a name and a value.
with open("scripts/release/HOSTING.txt", encoding="utf-8") as hosting:
    every_file = re.findall(r"^    ([A-Za-z-]+): (.+)$", hosting.read(), re.M)

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def end_headers(self):
        path = self.path.split("?")[0]
        self.send_header("Cache-Control", "no-cache" if path in fixed else "public, max-age=31536000, immutable")
        for name, value in every_file:
            self.send_header(name, value)
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if (not compressible.search(path) or not os.path.isfile(path)
                or "gzip" not in self.headers.get("Accept-Encoding", "")):
            return super().send_head()
        stamp = os.stat(path).st_mtime_ns
        if zipped.get(path, (None,))[0] != stamp:
            with open(path, "rb") as file:
                zipped[path] = (stamp, gzip.compress(file.read(), 9, mtime=0))
        body = zipped[path][1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(
        Handler, directory=sys.argv[2] if len(sys.argv) > 2 else "."))
except OSError as error:
    reason = "is in use" if error.errno == 98 else f"cannot be opened ({error.strerror})"
    print(f"scripts/web.sh: port {port} {reason}", file=sys.stderr)
    sys.exit(2)
if len(sys.argv) > 2:
    print(f"play it at http://localhost:{port}/ (Ctrl-C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
'
if ! $build_only && command -v python3 >/dev/null 2>&1; then
    python3 -c "$serve" "$port" || exit 2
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
exec python3 -c "$serve" "$port" web-dist
