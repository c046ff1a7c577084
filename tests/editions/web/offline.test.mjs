// The page offline and installed: after one visit its service worker has every file of the
// release, checked against the release's own list, and the game plays with the network gone;
// the browser finds it installable; a release is named by its files' contents, the same files
// giving the same release; everything the game needs before its first screen is asked for at
// once, each file once; and the page packed into one file asks for no worker and no manifest.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { after, before, test } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { engineLacks, GamePage, kWebDist, requirePrerequisites, showsNamePrompt } from "./support/game_page.mjs";
import { kCompressedCopy, releaseFiles, releaseNames } from "./support/release_names.mjs";
import { serveFolder } from "./support/static_server.mjs";

// Each case that needs more of the browser than the page skips where the engine cannot do it:
// the installability is asked of Chromium over its DevTools protocol, and WebKit's driver opens
// no fresh context and cannot cut the network.
await requirePrerequisites();
const kSource = join(import.meta.dirname, "../../..");
let engine;
const folders = [];
const servers = [];
before(async () => { engine = await launchBrowser(); });
after(async () => {
  await engine.close();
  for (const server of servers) await server.close();
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

// A server for one test, closed after all of them if the test does not close it itself.
async function serve(folder) {
  const server = await serveFolder(folder);
  let open = true;
  const entry = { close: async () => { if (open) { open = false; await server.close(); } } };
  servers.push(entry);
  return { url: server.url, close: entry.close };
}

// A copy of the page to serve and change, in a folder of its own.
function copyOfThePage() {
  const folder = mkdtempSync(join(tmpdir(), "kazootron-release-"));
  folders.push(folder);
  cpSync(kWebDist, folder, { recursive: true });
  return folder;
}

// The files the built worker keeps.
const keptByTheBuild = () =>
  Object.keys(JSON.parse(readFileSync(join(kWebDist, "service-worker.js"), "utf8").match(/\bkFiles\s*=\s*(\{[^}]*\})/)[1]));

// Seals the folder's files again as the build does, into its service worker.
function seal(folder) {
  const names = keptByTheBuild();
  execFileSync(process.execPath, [join(kSource, "editions/web/offline/seal_release.mjs"),
                                  join(kSource, "editions/web/offline/service-worker.js.in"), folder, ...names]);
  return readFileSync(join(folder, "service-worker.js"), "utf8");
}

const releaseOf = (worker) => worker.match(/\bkRelease\s*=\s*"([0-9a-f]+)"/)[1];

// A fresh browser context, its own storage and service workers, for one test.
async function openIn(url, prepare) {
  const context = await engine.browser.createBrowserContext();
  const game = await GamePage.open({ url, browser: context, prepare });
  return { context, game };
}

// Follows the worker the page registers from its first state to where it comes to rest
// (window.workerOutcome: "activated" or "redundant"). Watched from the page's own register()
// call, as an engine forgets a registration whose only worker failed to install (Firefox does
// at once), and asking for it afterwards finds nothing.
const watchTheWorker = (page) => page.evaluateOnNewDocument(() => {
  window.workerOutcome = null;
  const container = navigator.serviceWorker;
  if (!container) return;
  const register = container.register.bind(container);
  container.register = async (...args) => {
    const registration = await register(...args);
    const worker = registration.installing ?? registration.waiting ?? registration.active;
    // None left by the time register() answers: the one it made has failed already.
    if (!worker) {
      window.workerOutcome = "redundant";
      return registration;
    }
    const settle = () => {
      if (worker.state === "redundant" || worker.state === "activated") window.workerOutcome = worker.state;
    };
    worker.addEventListener("statechange", settle);
    settle();
    return registration;
  };
});

// Waits until the page's worker has taken over: its release kept, older ones forgotten.
const workerReady = (page) => page.evaluate(async () => {
  const timeout = new Promise((resolve, reject) =>
    setTimeout(() => reject(new Error("no service worker took over within 15 s")), 15000));
  const activated = (async () => {
    const worker = (await navigator.serviceWorker.ready).active;
    if (worker.state !== "activated") {
      await new Promise((resolve) => worker.addEventListener("statechange", () => {
        if (worker.state === "activated") resolve();
      }));
    }
    return worker.state;
  })();
  return Promise.race([activated, timeout]);
});

test("after one visit the game plays with the network gone",
     { skip: engineLacks("browserContexts") || engineLacks("onLineFlag") }, async () => {
  const server = await serve(copyOfThePage());
  const { context, game } = await openIn(server.url);
  assert.equal(await workerReady(game.page), "activated");
  await game.page.setOfflineMode(true);
  await server.close();
  await game.page.reload();
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready, { timeout: 20000 });
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  assert.equal((await game.state()).failure, null);
  // The page's address with a query is the page too.
  await game.page.goto(`${server.url}index.html?replay=none.kzr`);
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready, { timeout: 20000 });
  assert.match((await game.state()).status, /none\.kzr: cannot fetch the recording/);
  await context.close();
});

test("an installed page opens at once from what its worker kept, the site answering nothing",
     async () => {
  const site = await serveFolder(kWebDist);
  servers.push(site);
  // Where the engine opens no fresh context (WebKit), its own: the site's port is new to it.
  const { context, game } = engineLacks("browserContexts")
    ? { context: null, game: await GamePage.open({ url: site.url, browser: engine.browser, serviceWorkers: true }) }
    : await openIn(site.url);
  assert.equal(await workerReady(game.page), "activated");
  site.hang();
  // Not waiting for the page's load: a page that waited for the site would never load.
  await game.page.reload({ waitUntil: "domcontentloaded" });
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready, { timeout: 20000 });
  // The page's own clock, from the navigation's start.
  const startShownAtMs = await game.page.evaluate(() => window.kazootron.startShownAt);
  console.log(`# the start screen came ${startShownAtMs.toFixed(0)} ms after the navigation, the site hanging`);
  assert.ok(startShownAtMs <= 2000, `the start screen came ${startShownAtMs.toFixed(0)} ms after the navigation`);
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await (context ?? game.page).close();
});

test("the browser finds the page installable, with its icons", { skip: engineLacks("cdp") }, async () => {
  // Not in a private context of its own: the browser installs nothing from one.
  const server = await serve(kWebDist);
  const game = await GamePage.open({ url: server.url, browser: engine.browser });
  await workerReady(game.page);
  const cdp = await game.page.createCDPSession();
  assert.deepEqual((await cdp.send("Page.getInstallabilityErrors")).installabilityErrors, []);
  const manifest = await cdp.send("Page.getAppManifest");
  assert.deepEqual(manifest.errors, []);
  const icon = await game.page.evaluate(async () => {
    const link = document.querySelector("link[rel=icon]");
    const response = await fetch(link.href);
    return { type: response.headers.get("content-type"), text: await response.text() };
  });
  assert.match(icon.type, /^image\/svg\+xml/);
  assert.match(icon.text, /^<svg /);
  await game.page.close();
  await server.close();
});

test("a release is named by its files, and a worker keeps no file of another",
     { skip: engineLacks("browserContexts") }, async () => {
  const folder = copyOfThePage();
  const built = readFileSync(join(kWebDist, "service-worker.js"), "utf8");
  assert.equal(seal(folder), built, "the same files seal the same release");
  const css = releaseNames(folder)["kazootron.css"];
  writeFileSync(join(folder, css), `${readFileSync(join(folder, css), "utf8")}\n`);
  const changed = seal(folder);
  assert.notEqual(releaseOf(changed), releaseOf(built), "one changed file makes a new release");

  // A site caught between two releases: the worker of the new one finds a file of the old one
  // and keeps nothing. The page plays from the network all the same.
  writeFileSync(join(folder, css), readFileSync(join(kWebDist, css)));
  const server = await serve(folder);
  const { context, game } = await openIn(server.url, watchTheWorker);
  await game.page.waitForFunction(() => window.workerOutcome !== null);
  const outcome = await game.page.evaluate(async () => ({
    state: window.workerOutcome,
    caches: await Promise.all((await caches.keys()).map(async (name) =>
      [name, (await (await caches.open(name)).keys()).length])),
  }));
  assert.equal(outcome.state, "redundant", "the worker refused the mixed release");
  assert.deepEqual(outcome.caches, [], "nothing of either release is kept");
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await context.close();
  await server.close();
});

test("the built files hold no date and no path of the build", () => {
  const build = process.env.KAZOOTRON_WEB_DIST ?? kWebDist;
  const today = new Date();
  const forbidden = [kSource, tmpdir() === "/tmp" ? "/tmp/" : tmpdir(), process.env.HOME ?? "/root",
                     today.toISOString().slice(0, 10), String(today.getUTCFullYear()) + "-"];
  const found = [];
  for (const name of releaseFiles(build)) {
    if (name === "FONT-LICENSE.txt") continue;
    const text = readFileSync(join(build, name)).toString("latin1");
    for (const what of forbidden) if (text.includes(what)) found.push(`${name} holds ${what}`);
  }
  assert.deepEqual(found, []);
});

test("each compressed copy is its file's bytes, stamped with no name or time, and each file that compresses has both", () => {
  const build = process.env.KAZOOTRON_WEB_DIST ?? kWebDist;
  const names = readdirSync(build);
  const wrong = names.filter((name) => kCompressedCopy.test(name)).filter((copy) => {
    const original = copy.replace(kCompressedCopy, "");
    const decode = copy.endsWith(".br") ? brotliDecompressSync : gunzipSync;
    return !names.includes(original) || !decode(readFileSync(join(build, copy))).equals(readFileSync(join(build, original)));
  });
  assert.deepEqual(wrong, [], "copies that are not their file's bytes");
  // A gzip header may name the file and its time: these name neither, so that every build of
  // the same sources makes the same copies.
  const stamped = names.filter((name) => name.endsWith(".gz")).filter((copy) => {
    const header = readFileSync(join(build, copy));
    return header[3] !== 0 || header.readUInt32LE(4) !== 0;
  });
  assert.deepEqual(stamped, [], "gzip copies with a name or a time in their header");
  const uncompressed = releaseFiles(build).filter((name) => !name.endsWith(".png"))
    .filter((name) => !names.includes(`${name}.br`) || !names.includes(`${name}.gz`));
  assert.deepEqual(uncompressed, [], "files without both copies");
});

test("what the game needs first is asked for at once, and each file once",
     { skip: engineLacks("browserContexts") }, async () => {
  const server = await serve(kWebDist);
  const context = await engine.browser.createBrowserContext();
  const page = await context.newPage();
  const requested = [];
  page.on("request", (request) => requested.push(new URL(request.url()).pathname.slice(1)));
  const game = new GamePage(page);
  await page.goto(server.url);
  await page.waitForFunction(() => window.kazootron && window.kazootron.ready, { timeout: 20000 });
  const preloaded = await page.evaluate(() =>
    Array.from(document.querySelectorAll("link[rel=modulepreload], link[rel=preload]"),
               (link) => new URL(link.href).pathname.slice(1)));
  const scripts = requested.filter((name) => name.endsWith(".js") && name !== "service-worker.js");
  assert.deepEqual(scripts.filter((name) => !preloaded.includes(name)), [], "scripts not preloaded");
  const names = releaseNames(kWebDist);
  for (const name of [names["kazootron.wasm"], names["cp437-8x16.font"], ...scripts]) {
    assert.equal(requested.filter((each) => each === name).length, 1, `${name} is fetched once for the page`);
  }
  assert.ok(preloaded.includes(names["kazootron.wasm"]) && preloaded.includes(names["cp437-8x16.font"]));
  assert.equal((await game.state()).failure, null);
  await context.close();
  await server.close();
});

test("the page packed into one file plays from disk and asks for no worker and no manifest", async () => {
  const folder = mkdtempSync(join(tmpdir(), "kazootron-file-"));
  folders.push(folder);
  execFileSync(process.execPath, [join(kSource, "scripts/release/single_page.mjs"), kWebDist,
                                  join(folder, "kazootron.html")]);
  const page = await engine.browser.newPage();
  const messages = [];
  const requested = [];
  page.on("console", (message) => messages.push(message.text()));
  page.on("pageerror", (error) => messages.push(error.message));
  page.on("request", (request) => requested.push(request.url()));
  const game = new GamePage(page);
  await page.goto(`file://${join(folder, "kazootron.html")}`);
  await page.waitForFunction(() => window.kazootron && window.kazootron.ready, { timeout: 20000 });
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  assert.equal(await page.evaluate(() => document.querySelectorAll("link[rel=manifest]").length), 0);
  assert.deepEqual(requested.filter((url) => !url.startsWith("data:") && !url.endsWith("kazootron.html")), [],
                   "nothing is asked of the disk beside the page");
  assert.deepEqual(messages, []);
  await page.close();
});
