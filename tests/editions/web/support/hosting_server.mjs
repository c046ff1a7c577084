// A web host as HOSTING.txt asks for one, serving one release and then the next when it is
// deployed: "Cache-Control: no-cache" for the page, the worker and the manifest, a year for
// every other file, gzip as it sends (at level 9, or the level asked for), and the security
// headers it names (read from it). Like Python's and
// many plain servers it validates by date alone: a file asked for "if modified since" a date it
// is not newer than is answered 304, which is what a rollback's older files get.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";

import { kHostingHeaders } from "./hosting_headers.mjs";
import { fileAsked, kTypes } from "./static_server.mjs";

const kFixed = ["index.html", "service-worker.js", "manifest.webmanifest"];

export async function hostRelease(folder, { gzipLevel = 9 } = {}) {
  let root = normalize(folder) + sep;
  // Each request's path and status, in order.
  const log = [];
  const server = createServer(async (request, response) => {
    const asked = fileAsked(root, request);
    if (!asked) {
      response.writeHead(403).end();
      return;
    }
    const { path, file } = asked;
    let body;
    let modified;
    try {
      modified = (await stat(file)).mtime;
      body = await readFile(file);
    } catch {
      log.push([path, 404]);
      response.writeHead(404).end();
      return;
    }
    const name = file.slice(root.length);
    const headers = {
      ...kHostingHeaders,
      "Content-Type": kTypes[extname(file)] ?? "application/octet-stream",
      "Cache-Control": kFixed.includes(name) ? "no-cache" : "public, max-age=31536000, immutable",
      "Last-Modified": modified.toUTCString(),
      Vary: "Accept-Encoding",
    };
    const since = Date.parse(request.headers["if-modified-since"] ?? "");
    if (!Number.isNaN(since) && Math.floor(modified.getTime() / 1000) * 1000 <= since) {
      log.push([path, 304]);
      response.writeHead(304, headers).end();
      return;
    }
    if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
      body = gzipSync(body, { level: gzipLevel });
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    log.push([path, 200]);
    response.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    log,
    // From now on the site is this folder's release.
    deploy: (next) => { root = normalize(next) + sep; },
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}
