// The one-page edition of a release: the page, its scripts, the WebAssembly and the font packed
// into one HTML file, opened straight from disk (file://, no server), plays a whole game.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, test } from "node:test";

import { GamePage, kWebDist, requirePrerequisites } from "./support/game_page.mjs";
import { playAWholeGame } from "./support/whole_game.mjs";

await requirePrerequisites();
const kPacker = join(import.meta.dirname, "../../scripts/release/single_page.mjs");
let folder;
let launched;
let pageFile;
before(async () => {
  folder = mkdtempSync(join(tmpdir(), "kazootron-one-page-"));
  pageFile = join(folder, "kazootron.html");
  execFileSync(process.execPath, [kPacker, kWebDist, pageFile]);
  const { launchBrowser } = await import("./support/browser.mjs");
  launched = await launchBrowser();
});
after(async () => {
  await launched?.close();
  rmSync(folder, { recursive: true, force: true });
});

test("the page names no file beside it", () => {
  const html = readFileSync(pageFile, "utf8");
  assert.doesNotMatch(html, /<script[^>]+src=/);
  assert.doesNotMatch(html, /<link[^>]+href="(?!data:)/);
});

test("opened from disk, it plays a whole game to the next name prompt", { timeout: 280000 }, async () => {
  const game = await GamePage.open({ url: pathToFileURL(pageFile).href, browser: launched.browser });
  await playAWholeGame(game);
});
