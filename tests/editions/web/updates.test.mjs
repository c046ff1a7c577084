// A new release deployed reaches its players: a visitor of the first release who comes back
// plays the release kept at once, is told of the next one, and on one click plays it, every
// file of it and none of the first's, though each of the first's was
// kept for a year and the next one's files are older (as a rollback's are); a page open and
// playing when the next release arrives goes on, says that a new version is ready, and takes it
// on one click. Served as HOSTING.txt asks, by a server that validates by date alone.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, rmSync, utimesSync, writeFileSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { GamePage, kEngine, kWebDist, requirePrerequisites, showsNamePrompt } from "./support/game_page.mjs";
import { hostRelease } from "./support/hosting_server.mjs";
import { plainName, releaseNames } from "./support/release_names.mjs";

await requirePrerequisites();
const kSource = join(import.meta.dirname, "../../..");
const kThisVersion = process.env.KAZOOTRON_VERSION;
// Each case opens a fresh profile, of its own storage and service workers: a context of one
// browser where the engine's driver opens them, a browser of its own where it drives a single
// profile (WebKit's).
const kBrowserPerCase = Boolean(kEngine.lacks.browserContexts);
let engine = null;
const folders = [];
const hosts = [];
before(async () => { if (!kBrowserPerCase) engine = await launchBrowser(); });
after(async () => {
  await engine?.close();
  for (const host of hosts) await host.close();
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

function scratchFolder(what) {
  const folder = mkdtempSync(join(tmpdir(), `kazootron-${what}-`));
  folders.push(folder);
  return folder;
}

// A WebAssembly custom section (id 0) that names this release: the runtime passes over it, so
// the game is the same, but its module is other bytes, as an earlier build's would be.
function customSection(name, text) {
  const leb = (value) => {
    const bytes = [];
    do {
      bytes.push((value & 0x7f) | (value > 0x7f ? 0x80 : 0));
      value >>>= 7;
    } while (value > 0);
    return Buffer.from(bytes);
  };
  const body = Buffer.concat([leb(Buffer.byteLength(name)), Buffer.from(name), Buffer.from(text)]);
  return Buffer.concat([Buffer.from([0]), leb(body.length), body]);
}

// An earlier release, laid out as the build lays one out, from the same game but another page
// and another module: its own version on the page, a mark its script leaves, and a WebAssembly
// file of its own.
function anEarlierRelease(version) {
  const inputs = scratchFolder("built");
  for (const [plain, name] of Object.entries(releaseNames(kWebDist))) {
    if (!["index.html", "service-worker.js", "manifest.webmanifest"].includes(plain) &&
        !plain.startsWith("kazootron-page.") && !plain.endsWith(".css")) {
      cpSync(join(kWebDist, name), join(inputs, plain));
    }
  }
  const module = join(inputs, "kazootron.wasm");
  writeFileSync(module, Buffer.concat([readFileSync(module), customSection("kazootron-release", version)]));
  const sources = scratchFolder("page");
  cpSync(join(kSource, "editions/web/page"), sources, { recursive: true });
  const entry = join(sources, "kazootron-page.js");
  writeFileSync(entry, `${readFileSync(entry, "utf8")}\nwindow.kazootronEarlierRelease = ${JSON.stringify(version)};\n`);
  const release = scratchFolder("earlier");
  execFileSync(process.execPath, [join(kSource, "editions/web/offline/lay_out_release.mjs"), sources, inputs,
                                  release, version]);
  const theirs = releaseNames(release)["kazootron.wasm"];
  assert.notEqual(theirs, releaseNames(kWebDist)["kazootron.wasm"], "the earlier release has a module of its own");
  return release;
}

// This release, its files dated a day before now, as a rollback's files would be.
function thisReleaseDatedEarlier() {
  const release = scratchFolder("this");
  cpSync(kWebDist, release, { recursive: true });
  const dayBefore = new Date(Date.now() - 24 * 3600 * 1000);
  for (const name of readdirSync(release)) utimesSync(join(release, name), dayBefore, dayBefore);
  return release;
}

async function host(folder) {
  const server = await hostRelease(folder);
  hosts.push(server);
  return server;
}

async function openIn(url) {
  if (kBrowserPerCase) {
    const own = await launchBrowser();
    try {
      return { context: own, game: await GamePage.open({ url, browser: own.browser, serviceWorkers: true }) };
    } catch (error) {
      await own.close();
      throw error;
    }
  }
  const context = await engine.browser.createBrowserContext();
  const game = await GamePage.open({ url, browser: context, serviceWorkers: true });
  return { context, game };
}

// Waits until the worker that controls the page is of the page's own release and has kept it,
// and gives the files it keeps.
const keptRelease = (page) => page.evaluate(async () => {
  const own = document.querySelector("script[type=module][src]").getAttribute("src");
  const container = navigator.serviceWorker;
  const ask = () => new Promise((resolve) => {
    const answer = (event) => {
      if (!event.data?.kazootronRelease) return;
      container.removeEventListener("message", answer);
      resolve(event.data.files);
    };
    container.addEventListener("message", answer);
    container.controller.postMessage("kazootron-release?");
  });
  const late = new Promise((resolve, reject) =>
    setTimeout(() => reject(new Error("no worker of the page's own release took over within 20 s")), 20000));
  for (;;) {
    // The next worker takes over with "controllerchange"; until it does, nothing is to be asked.
    const changed = new Promise((resolve) => container.addEventListener("controllerchange", resolve, { once: true }));
    if (container.controller) {
      const files = await Promise.race([ask(), late]);
      if (files.includes(own)) return files;
    }
    await Promise.race([changed, late]);
  }
});

// The release the page runs: the version it shows, the earlier release's mark, and every file
// it loaded.
const releaseShown = (page) => page.evaluate(() => ({
  credits: document.getElementById("credits").textContent,
  earlier: window.kazootronEarlierRelease ?? null,
  loaded: performance.getEntriesByType("resource").map((entry) => new URL(entry.name).pathname.slice(1))
    .filter((name) => name !== "service-worker.js"),
}));

function assertRunsOnly(shown, release, earlier) {
  assert.equal(shown.earlier, null, "the earlier release's script ran");
  assert.match(shown.credits, new RegExp(`KAZOOTRON ${kThisVersion.replace(/\./g, "\\.")}\\.`));
  const ours = readdirSync(release);
  const theirs = readdirSync(earlier).filter((name) => !ours.includes(name));
  assert.deepEqual(shown.loaded.filter((name) => !ours.includes(name)), [], "files loaded that are not this release's");
  assert.deepEqual(shown.loaded.filter((name) => theirs.includes(name)), [], "files of the earlier release loaded");
  for (const plain of ["kazootron-page.js", "kazootron.js", "kazootron.wasm", "cp437-8x16.font"]) {
    assert.ok(shown.loaded.some((name) => plainName(name) === plain), `${plain} was not loaded`);
  }
}

test("a visitor of an earlier release who comes back is told of the one deployed since, and plays only its files",
     async () => {
  const earlier = anEarlierRelease("1.0.0");
  const next = thisReleaseDatedEarlier();
  const site = await host(earlier);
  const { context, game } = await openIn(site.url);
  assert.equal((await releaseShown(game.page)).earlier, "1.0.0");
  await keptRelease(game.page);

  // The visit opens at once what the worker kept, and learns of the new release behind it.
  site.deploy(next);
  await game.page.reload();
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready, { timeout: 20000 });
  assert.equal((await releaseShown(game.page)).earlier, "1.0.0", "the visit waited for the site");
  await game.page.waitForSelector("#new-version", { timeout: 20000 });
  await Promise.all([game.page.waitForNavigation(), game.page.click("#new-version button")]);
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready, { timeout: 20000 });
  assertRunsOnly(await releaseShown(game.page), next, earlier);
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  assert.equal((await game.state()).failure, null);

  // The worker took the new release too: it is what plays with the network gone, and the page
  // it runs is told of no other.
  const kept = await keptRelease(game.page);
  assert.deepEqual(kept.filter((name) => !readdirSync(next).includes(name)), [], "the worker keeps another release");
  await game.page.setOfflineMode(true);
  await game.page.reload();
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready, { timeout: 20000 });
  assertRunsOnly(await releaseShown(game.page), next, earlier);
  assert.equal(await game.page.$("#new-version"), null, "a page of the new release was offered a new version");
  await context.close();
});

test("a page playing when a new release arrives plays on, says it is ready, and takes it on one click",
     async () => {
  const earlier = anEarlierRelease("1.0.0");
  const next = thisReleaseDatedEarlier();
  const site = await host(earlier);
  const { context, game } = await openIn(site.url);
  await keptRelease(game.page);
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await game.page.evaluate(() => { window.kazootronSamePage = true; });

  // An installed app's window is not reloaded for days: shown again, it asks for a new release.
  site.deploy(next);
  await game.page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
  await game.page.waitForSelector("#new-version", { timeout: 20000 });
  const notice = await game.page.evaluate(() => ({
    text: document.getElementById("new-version").textContent,
    samePage: window.kazootronSamePage === true,
    earlier: window.kazootronEarlierRelease,
  }));
  assert.deepEqual(notice, { text: "A new version is ready. Reload to play it", samePage: true, earlier: "1.0.0" });
  assert.ok(showsNamePrompt(await game.screen()), "the game did not go on where it was");
  assert.equal((await game.state()).failure, null);

  await Promise.all([game.page.waitForNavigation(), game.page.click("#new-version button")]);
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready, { timeout: 20000 });
  assertRunsOnly(await releaseShown(game.page), next, earlier);
  await context.close();
});
