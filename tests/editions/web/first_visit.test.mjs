// A first visit is small: every byte that goes over the wire from the page's address until
// its service worker has kept the release, headers included, comes to at most its budget,
// through the page's own server (scripts/web.sh's, sending the brotli copies the build lays
// out) and through a host that gzips at level 6 as it sends, as HOSTING.txt says it may. The
// worker takes from the browser's cache what the page has just loaded: no file goes twice.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { request } from "node:http";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

import { launchBrowser } from "./support/browser.mjs";
import { bytesOf, firstVisitOverTheWire, kFirstVisitServers, thePagesOwnServer } from "./support/first_visit.mjs";
import { engineLacks, kWebDist, requirePrerequisites } from "./support/game_page.mjs";
import { plainName, releaseNames } from "./support/release_names.mjs";

// A fresh context for each server, with no worker and no cache of the other's: WebKit's
// driver opens none.
await requirePrerequisites({ needs: ["browserContexts"] });
// Each server's budget: what a visit carries now, with a kilobyte or two to spare.
const kLargestBytes = { br: 95000, gzip: 111000 };
let engine;
before(async () => { engine = await launchBrowser(); });
after(async () => { await engine.close(); });

for (const { name, serve, encoding } of kFirstVisitServers) {
  test(`a first visit through ${name} carries at most ${kLargestBytes[encoding]} bytes, each file once`,
       { skip: engineLacks("browserContexts") }, async () => {
    const context = await engine.browser.createBrowserContext();
    const { answers, kept } = await firstVisitOverTheWire(context, serve);
    await context.close();
    const figures = answers.map(({ file, status, encoding: sent, headerBytes, bodyBytes }) =>
      `${file} ${status} ${sent} ${headerBytes}+${bodyBytes}`).join(", ");
    const total = bytesOf(answers);
    console.log(`# ${name}: ${total} bytes in ${answers.length} answers: ${figures}`);

    const twice = answers.map(({ file }) => file).filter((file, at, all) => all.indexOf(file) !== at);
    assert.deepEqual(twice, [], `asked for more than once: ${figures}`);
    for (const file of ["/index.html", "/kazootron.wasm", "/kazootron.js", "/kazootron-page.js", "/service-worker.js"]) {
      assert.equal(answers.find((each) => each.file === file)?.encoding, encoding, `${file} not sent ${encoding}: ${figures}`);
    }
    const overTheWire = (file) => answers.some((each) => each.file === `/${plainName(file)}`);
    assert.deepEqual(kept.filter((file) => !overTheWire(file)), [],
                     `the worker kept files the visit never had over the wire: ${figures}`);
    assert.ok(total <= kLargestBytes[encoding], `a first visit carries ${total} bytes, over ${kLargestBytes[encoding]}: ${figures}`);
  });
}

// One answer as it comes over the wire, its body not decoded.
const rawAnswer = (url, headers) => new Promise((resolve, reject) => {
  request(url, { headers }, (response) => {
    const chunks = [];
    response.on("data", (chunk) => chunks.push(chunk));
    response.on("end", () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
  }).on("error", reject).end();
});

test("the page's own server sends the copy the browser takes, as the type of its file", async () => {
  const names = releaseNames(kWebDist);
  const kCases = [
    { accept: "gzip, deflate, br, zstd", file: "index.html", encoding: "br", type: /^text\/html/ },
    { accept: "gzip, deflate, br, zstd", file: "kazootron.wasm", encoding: "br", type: /^application\/wasm$/ },
    { accept: "gzip", file: "kazootron.js", encoding: "gzip", type: /^text\/javascript/ },
    { accept: "br;q=0, gzip;q=0.5", file: "index.html", encoding: "gzip", type: /^text\/html/ },
    { accept: "BR", file: "kazootron.css", encoding: "br", type: /^text\/css/ },
    { accept: "br;q=0", file: "kazootron.wasm", encoding: undefined, type: /^application\/wasm$/ },
    { accept: undefined, file: "manifest.webmanifest", encoding: undefined, type: /^application\/manifest\+json$/ },
    { accept: "br, gzip", file: "icon-192.png", encoding: undefined, type: /^image\/png$/, varies: false },
  ];
  const server = await thePagesOwnServer();
  try {
    for (const { accept, file, encoding, type, varies = true } of kCases) {
      const path = file === "index.html" ? "" : names[file];
      const { headers, body } = await rawAnswer(`${server.url}${path}`, accept === undefined ? {} : { "Accept-Encoding": accept });
      const asked = `${file} with Accept-Encoding ${accept}`;
      assert.equal(headers["content-encoding"], encoding, `${asked}: sent as`);
      assert.match(headers["content-type"], type, `${asked}: its type`);
      assert.equal(headers.vary === "Accept-Encoding", varies, `${asked}: Vary ${headers.vary}`);
      const decoded = { br: brotliDecompressSync, gzip: gunzipSync }[encoding] ?? ((bytes) => bytes);
      assert.ok(decoded(body).equals(readFileSync(join(kWebDist, names[file]))), `${asked}: not the file's bytes`);
    }
  } finally {
    await server.close();
  }
});
