// A first visit is small: everything the page loads until the game can start, the service
// worker it registers included, comes to at most 106 KB gzip-compressed (each file as a gzip
// server sends it, at level 9): the game itself, its replays that answer their watcher at once and
// its links that refuse any damage in one line, a watching bar a screen reader can follow, a
// phone's keyboard that leaves the screen its room and a phone's share sheet.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { after, before, test } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { GamePage, kWebDist, requirePrerequisites } from "./support/game_page.mjs";
import { serveFolder } from "./support/static_server.mjs";

await requirePrerequisites();
const kLargestFirstVisitBytes = 106 * 1000;
let engine;
let server;
before(async () => {
  engine = await launchBrowser();
  server = await serveFolder(kWebDist);
});
after(async () => {
  await engine.close();
  await server.close();
});

test("a first visit loads at most 106 KB gzip", async () => {
  const game = await GamePage.open({ url: server.url, browser: engine.browser });
  // The worker comes once the page has loaded; its script is part of the visit.
  await game.page.waitForFunction(() => navigator.serviceWorker?.getRegistration().then((registration) => !!registration),
                                  { timeout: 20000 });
  const loaded = await game.page.evaluate(() =>
    [...new Set(performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))
      .map((entry) => new URL(entry.name).pathname.slice(1) || "index.html"))]);
  const files = [...new Set([...loaded, "service-worker.js"])].sort();
  const sizes = files.map((name) => [name, gzipSync(readFileSync(join(kWebDist, name)), { level: 9 }).length]);
  const total = sizes.reduce((sum, [, bytes]) => sum + bytes, 0);
  assert.ok(["index.html", "kazootron.wasm", "kazootron.js", "kazootron-page.js"].every((plain) =>
    files.some((name) => name.replace(/\.[0-9a-f]{10}(\.\w+)$/, "$1") === plain)), `the visit loaded only ${files}`);
  assert.ok(total <= kLargestFirstVisitBytes,
            `a first visit loads ${total} bytes gzip, over ${kLargestFirstVisitBytes}: ` +
            sizes.map(([name, bytes]) => `${name} ${bytes}`).join(", "));
  await game.page.close();
});
