// A recording larger than the reader takes (64 MiB) is refused by its address without being
// fetched: at once when the server gives its length, and as soon as the bytes pass the limit
// when it does not. The server here sends lines, 100 MB with the length or 256 MB without, and
// counts what it got to send.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize, sep } from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { GamePage, kWebDist, requirePrerequisites } from "./support/game_page.mjs";

await requirePrerequisites();

const kMiB = 1024 * 1024;
const kLimitBytes = 64 * kMiB;
const kHugeBytes = { withLength: 100 * 1000 * 1000, streamed: 256 * kMiB };
const kChunk = Buffer.from("time 08:56:27.38\n".repeat(4096));
const kTypes = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };

// Bytes sent for each huge recording, once its connection has closed.
const sent = new Map();
let server;
let url;
let chromium;

function sendHuge(response, name, withLength) {
  const size = withLength ? kHugeBytes.withLength : kHugeBytes.streamed;
  response.writeHead(200, { "Content-Type": "text/plain", ...(withLength ? { "Content-Length": size } : {}) });
  let written = 0;
  const done = new Promise((resolve) => response.on("close", () => resolve(written)));
  sent.set(name, done);
  const more = () => {
    while (written < size) {
      const piece = kChunk.subarray(0, Math.min(kChunk.length, size - written));
      written += piece.length;
      if (!response.write(piece)) {
        response.once("drain", more);
        return;
      }
    }
    response.end();
  };
  more();
}

before(async () => {
  const root = normalize(kWebDist) + sep;
  server = createServer(async (request, response) => {
    const path = new URL(request.url, "http://localhost").pathname;
    if (path === "/recordings/huge-with-length.kzr") return sendHuge(response, path, true);
    if (path === "/recordings/huge-streamed.kzr") return sendHuge(response, path, false);
    const file = normalize(join(root, path.endsWith("/") ? `${path}index.html` : path));
    try {
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": kTypes[extname(file)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  url = `http://127.0.0.1:${server.address().port}/`;
  chromium = await launchBrowser();
});
after(async () => {
  await chromium.close();
  await new Promise((resolve) => server.close(resolve));
});

// How much may go out before the page stops it: what the sockets and the browser's network
// buffers hold, and for a stream without a length, the limit itself.
const kCases = [
  { name: "a 100 MB recording from a server that gives the length",
    path: "/recordings/huge-with-length.kzr", mostSent: 16 * kMiB },
  { name: "a 256 MB recording from a server that streams it without one",
    path: "/recordings/huge-streamed.kzr", mostSent: kLimitBytes + 64 * kMiB },
];

for (const { name, path, mostSent } of kCases) {
  test(`${name} is refused without being fetched whole`, async () => {
    const address = path.slice(1);
    const game = await GamePage.open({ url: `${url}?replay=${address}`, browser: chromium.browser });
    const state = await game.state();
    assert.match(state.status, new RegExp(`^kazootron: ${address.replace(/\./g, "\\.")}: .*large`));
    assert.equal(await game.page.evaluate(() => window.kazootron.replaying), null);
    const bytes = await sent.get(path);
    assert.ok(bytes <= mostSent, `${bytes} bytes were sent, at most ${mostSent} expected`);
    // A game can still be played.
    assert.match((await game.screen()).text[12], /Press any key or click to play/);
    assert.deepEqual(game.pageErrors, []);
    await game.page.close();
  });
}
