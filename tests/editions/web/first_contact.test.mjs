// A player's first sight of the page where it cannot play: the web folder's index.html opened
// from disk says in one line why and where to go, instead of "Loading…" for ever; with scripts
// turned off only the line that says so shows, with no buttons that do nothing.
import assert from "node:assert/strict";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, test } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { engineLacks } from "./support/engines.mjs";
import { kWebDist, requirePrerequisites } from "./support/game_page.mjs";
import { serveFolder } from "./support/static_server.mjs";

await requirePrerequisites();
let launched;
let server;
before(async () => {
  launched = await launchBrowser();
  server = await serveFolder(kWebDist);
});
after(async () => {
  await launched?.close();
  await server?.close();
});

// The page's parts that show, each with its text: its status line and what else is laid out.
function shownParts(page) {
  return page.evaluate(() => {
    const ids = ["frame", "flash-notice", "controls", "status", "credits"];
    const shown = ids.filter((id) => {
      const element = document.getElementById(id);
      return element && element.getClientRects().length > 0;
    });
    const noscript = [...document.querySelectorAll("main noscript p")].filter((element) =>
      element.getClientRects().length > 0).map((element) => element.textContent);
    return { shown, status: document.getElementById("status").textContent, noscript };
  });
}

// Chromium and WebKit load no module scripts from a page opened from disk; Firefox loads them
// from the page's own folder, and there the game plays. Either way the page never stays at
// "Loading…".
test("the web folder's index.html opened from disk plays, or says why not and where to go", async () => {
  const page = await launched.browser.newPage();
  await page.goto(pathToFileURL(join(kWebDist, "index.html")).href);
  await page.waitForFunction(() => (window.kazootron && window.kazootron.ready) ||
                                   !document.getElementById("status").textContent.startsWith("Loading"));
  const { shown, status } = await shownParts(page);
  if (await page.evaluate(() => Boolean(window.kazootron && window.kazootron.ready))) {
    assert.equal(status, "", "the game is ready to play");
    assert.ok(shown.includes("frame") && shown.includes("controls"), `shown: ${shown}`);
  } else {
    assert.match(status, /^KAZOOTRON cannot play from a page opened from disk, .*open kazootron-\d+\.\d+\.\d+\.html, the one-page edition made to play from disk/);
    assert.equal(status.match(/[.!?](\s|$)/g)?.length, 1, `one sentence: ${status}`);
    assert.deepEqual(shown, ["status", "credits"], "only the line and the credits show");
  }
  await page.close();
});

test("served, the same page plays and does not say it", async () => {
  const page = await launched.browser.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.kazootron && window.kazootron.ready);
  assert.doesNotMatch((await shownParts(page)).status, /opened from disk/);
  await page.close();
});

// A page with scripts off: over Chromium's protocol for its page; Firefox's WebDriver BiDi has
// no such command, so a Firefox of its own is started with them off.
async function pageWithoutScripts() {
  if (launched.engine === "firefox") {
    const off = await launchBrowser(undefined, { firefoxPrefs: { "javascript.enabled": false } });
    return { page: await off.browser.newPage(), close: () => off.close() };
  }
  const page = await launched.browser.newPage();
  await page.setJavaScriptEnabled(false);
  return { page, close: () => page.close() };
}

test("without scripts only the line that says so shows", { skip: engineLacks("scriptsOff") }, async () => {
  const { page, close } = await pageWithoutScripts();
  await page.goto(server.url);
  const { shown, noscript } = await shownParts(page);
  assert.deepEqual(shown, [], "nothing but the noscript line shows");
  assert.deepEqual(noscript, ["KAZOOTRON runs in the page as a script: turn on JavaScript to play."]);
  await close();
});
