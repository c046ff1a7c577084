// A plain static file server for the browser tests and the benchmark: files from one folder,
// gzip-compressed when the browser accepts it, as any ordinary web server would serve them.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";

// The content type of each kind of file a release holds.
export const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

// The file under `root` (a folder's path ending in its separator) that a request asks for, a
// folder's index.html for a folder; null for one outside it.
export function fileAsked(root, request) {
  const path = new URL(request.url, "http://localhost").pathname;
  const file = normalize(join(root, path.endsWith("/") ? `${path}index.html` : path));
  return file.startsWith(root) ? { path, file } : null;
}

// `headers` go with every answer (the ones HOSTING.txt asks for, say: hosting_headers.mjs).
export async function serveFolder(folder, { headers: everyAnswer = {} } = {}) {
  const root = normalize(folder) + sep;
  // A site that has stopped answering: every request from then on waits, never answered.
  let hanging = false;
  const server = createServer(async (request, response) => {
    if (hanging) return;
    const asked = fileAsked(root, request);
    if (!asked) {
      response.writeHead(403).end();
      return;
    }
    const { file } = asked;
    let body;
    try {
      body = await readFile(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    const headers = { ...everyAnswer, "Content-Type": kTypes[extname(file)] ?? "application/octet-stream",
                      "Cache-Control": "no-store" };
    if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
      body = gzipSync(body, { level: 9 });
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    hang: () => { hanging = true; },
    // A browser keeps sockets open that carry no request (a preconnect, an idle keep-alive),
    // which close() alone waits for until the server's own timeouts, a minute or more: they go.
    close: () => new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); }),
  };
}
