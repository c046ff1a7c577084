// The page needs no server of its own: Python's plain static server, with no special headers
// and no compression, serves web-dist/ and the game plays from it.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createServer } from "node:net";
import { after, before, test } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { GamePage, kWebDist, requirePrerequisites, showsNamePrompt } from "./support/game_page.mjs";
import { namedByContents, namedOtherwise, plainName, releaseNames } from "./support/release_names.mjs";
import { serveFolder } from "./support/static_server.mjs";

await requirePrerequisites();

async function freePort() {
  const probe = createServer();
  await new Promise((resolve) => probe.listen(0, "127.0.0.1", resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

let server;
let browser;
let url;
// The server's access log: a line a request, with the status it answered.
let serverLog = "";
before(async () => {
  const port = await freePort();
  // Unbuffered, so that its line saying it serves comes as it starts to: the server is used
  // once it says it is ready, not tried until it answers.
  server = spawn("python3", ["-u", "-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", kWebDist],
                 { stdio: ["ignore", "pipe", "pipe"] });
  server.stderr.on("data", (chunk) => { serverLog += chunk; });
  url = `http://127.0.0.1:${port}/`;
  await new Promise((resolve, reject) => {
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += chunk;
      if (said.includes(`Serving HTTP on 127.0.0.1 port ${port}`)) resolve();
    });
    server.on("exit", (status) => reject(new Error(`python3 -m http.server stopped (${status}) before it served: ${said}${serverLog}`)));
  });
  browser = await launchBrowser();
});
after(async () => {
  await browser.close();
  server.kill();
});

test("the page plays from a plain static file server", async () => {
  const game = await GamePage.open({ url, browser: browser.browser });
  await game.press("Enter");
  const screen = await game.waitForKeyWait(showsNamePrompt);
  assert.match(screen.text[2], /K A Z O O T R O N/);
  assert.deepEqual(game.pageErrors, []);
  const loads = await game.page.evaluate(() =>
    performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))
      .map((entry) => [new URL(entry.name).pathname, entry.responseStatus]));
  // The icons, the manifest and the service worker: each browser asks for them when it likes.
  const kAskedAtWill = ["/favicon.svg", "/icon-192.png", "/manifest.webmanifest", "/service-worker.js"];
  assert.deepEqual([...new Set(loads.map(([path]) => plainName(path)))]
                     .filter((path) => !kAskedAtWill.includes(path)).sort(),
                   ["/", "/cp437-8x16.font", "/kazootron-page.js", "/kazootron.css", "/kazootron.js",
                    "/kazootron.wasm", "/script-check.js"].sort());
  // Each but the page by a name made from its contents, so that no cache can mix two releases.
  assert.deepEqual(namedOtherwise(kWebDist), [], "files of the release named otherwise");
  assert.deepEqual(loads.map(([path]) => path).filter((path) => path !== "/" && !kAskedAtWill.includes(path) &&
                                                      !namedByContents(path.slice(1), readFileSync(join(kWebDist, path)))),
                   [], "files the page loaded by a name not made from their contents");
  // Not every engine gives a resource's status (WebKit does not); the server's log has them all.
  assert.deepEqual(loads.filter(([, status]) => status !== undefined && status !== null && status !== 200), []);
  // By path: the worker's address names its release in a query.
  const answered = [...serverLog.matchAll(/"GET ([^\s?]+)\S* HTTP\/[\d.]+" (\d+)/g)].map(([, path, status]) => [path, Number(status)]);
  // The first answer for each: the service worker asks again later, and is told "not modified".
  const statusOf = new Map(answered.reverse());
  assert.deepEqual(loads.filter(([path]) => statusOf.get(path) !== 200), [], serverLog);
  // The font's licence is named on the page and served beside the font.
  const licence = await game.page.$eval("#credits a", (link) => [link.textContent, link.href]);
  assert.equal(licence[0], "SIL Open Font License 1.1");
  const text = await (await fetch(licence[1])).text();
  assert.match(text, /SIL OPEN FONT LICENSE Version 1\.1/);
  assert.match(text, /Copyright \(c\) .* Dimitar Toshkov Zhekov/);
});

test("a page whose game cannot load says so under the screen", async () => {
  const broken = mkdtempSync(join(tmpdir(), "kazootron-broken-page-"));
  cpSync(kWebDist, broken, { recursive: true });
  rmSync(join(broken, releaseNames(broken)["kazootron.wasm"]));
  const brokenServer = await serveFolder(broken);
  try {
    const page = await browser.browser.newPage();
    await page.goto(brokenServer.url);
    await page.waitForFunction(() => window.kazootron.failure !== null, { timeout: 10000 });
    const status = await page.$eval("#status", (element) => element.textContent);
    assert.match(status, /stopped: .*wasm/);
    assert.equal(await page.evaluate(() => window.kazootron.ready), false);
    await page.close();
  } finally {
    await brokenServer.close();
    rmSync(broken, { recursive: true, force: true });
  }
});
