"""The web edition's own server, as scripts/web.sh runs it: Python's static file server with
the headers HOSTING.txt asks for (its security headers read from it), each file's brotli or
gzip copy laid out beside it (kazootron.3f9c0a1b2d.wasm.br) sent where the browser takes it,
and a port already taken said in one line, with status 2. Ctrl-C ends it quietly.

    python3 scripts/lib/serve_release.py PORT [FOLDER]

With no folder it only sees that the port is free. Port 0 takes any free port; the line it
prints when it serves names the one it took."""
import functools
import http.server
import os
import re
import sys

HOSTING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "release", "HOSTING.txt")
# Every file but the page, the worker and the manifest is named by its contents: it may be
# kept for a year. Those three are checked each time, so that a new release is seen.
FIXED = {"/", "/index.html", "/service-worker.js", "/manifest.webmanifest"}
COMPRESSIBLE = re.compile(r"\.(html|js|css|wasm|font|svg|webmanifest|txt)$")
# The copies a release lays out, in the order they are preferred: brotli is a sixth smaller.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
# The headers HOSTING.txt asks for on every file, as it says them: its lines of four spaces,
# a name and a value.
with open(HOSTING, encoding="utf-8") as hosting:
    EVERY_FILE = re.findall(r"^    ([A-Za-z-]+): (.+)$", hosting.read(), re.M)


def accepted(header):
    """The encodings an Accept-Encoding header takes (any with a weight above 0)."""
    taken = set()
    for part in header.split(","):
        name, _, parameters = part.strip().partition(";")
        weight = re.search(r"q=([0-9.]+)", parameters)
        if name and (weight is None or float(weight.group(1)) > 0):
            taken.add(name.strip().lower())
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    # Keep-alive: a visit's files over a few connections, not one each.
    protocol_version = "HTTP/1.1"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".font": "application/octet-stream"}
    encoded = None

    def send_head(self):
        self.encoded = None
        path = super().translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if COMPRESSIBLE.search(path) and os.path.isfile(path):
            taken = accepted(self.headers.get("Accept-Encoding", ""))
            for name, suffix in ENCODINGS:
                if name in taken and os.path.isfile(path + suffix):
                    self.encoded = (name, path + suffix, path)
                    break
        return super().send_head()

    # The compressed copy is the file sent, with the type of the file it was made from.
    def translate_path(self, path):
        return self.encoded[1] if self.encoded else super().translate_path(path)

    def guess_type(self, path):
        return super().guess_type(self.encoded[2] if self.encoded else path)

    def end_headers(self):
        path = self.path.split("?")[0]
        self.send_header("Cache-Control", "no-cache" if path in FIXED else "public, max-age=31536000, immutable")
        if COMPRESSIBLE.search(path) or path.endswith("/"):
            self.send_header("Vary", "Accept-Encoding")
        if self.encoded:
            self.send_header("Content-Encoding", self.encoded[0])
        for name, value in EVERY_FILE:
            self.send_header(name, value)
        super().end_headers()


def main():
    if len(sys.argv) not in (2, 3) or not sys.argv[1].isdigit() or int(sys.argv[1]) > 65535:
        print("usage: python3 scripts/lib/serve_release.py PORT [FOLDER] (PORT from 0 to 65535)", file=sys.stderr)
        sys.exit(2)
    port = int(sys.argv[1])
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(
            Handler, directory=sys.argv[2] if len(sys.argv) > 2 else "."))
    except OSError as error:
        reason = "is in use" if error.errno == 98 else f"cannot be opened ({error.strerror})"
        print(f"scripts/web.sh: port {port} {reason}", file=sys.stderr)
        sys.exit(2)
    if len(sys.argv) <= 2:
        return
    print(f"play it at http://localhost:{server.server_address[1]}/ (Ctrl-C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
