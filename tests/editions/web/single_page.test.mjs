// The one-page edition of a release: the page, its scripts, the WebAssembly and the font packed
// into one HTML file, opened straight from disk (file://, no server), plays a whole game.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, test } from "node:test";

import { fasterClockScript, kWholeGameClockTimes } from "./support/faster_clock.mjs";
import { GamePage, kWebDist, requirePrerequisites } from "./support/game_page.mjs";
import { playAWholeGame } from "./support/whole_game.mjs";

await requirePrerequisites();
const kPacker = join(import.meta.dirname, "../../../scripts/release/single_page.mjs");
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

// On a clock eight times as fast. WebKit's driver puts early scripts only into what its proxy
// serves, never into a file: there the clock is sped up once the page is ready, before the game
// starts, which is as good for a game that reads the clock only once it has begun.
test("opened from disk, it plays a whole game to the next name prompt", async () => {
  const early = launched.engine !== "webkit";
  const game = await GamePage.open({ url: pathToFileURL(pageFile).href, browser: launched.browser,
                                    clockTimes: early ? kWholeGameClockTimes : 1 });
  if (!early) await game.page.evaluate(fasterClockScript(kWholeGameClockTimes).replace(/;\s*$/, ""));
  await playAWholeGame(game);
});
