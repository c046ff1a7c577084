// A whole game in the browser, on a clock eight times as fast (the game keeps its pace on any
// clock): creation, every turn of the battle with whatever shows it brings, the end screen,
// and the next game's name prompt; then Share, whose link the terminal edition opens.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { test } from "node:test";

import { kWholeGameClockTimes } from "./support/faster_clock.mjs";
import { sessionForThisFile } from "./support/game_page.mjs";
import { playAWholeGame } from "./support/whole_game.mjs";

const session = await sessionForThisFile();

test("a whole game plays through to the next title's name prompt, and shares as a link that opens", async () => {
  const game = await session.open({ clockTimes: kWholeGameClockTimes });
  await playAWholeGame(game);
  await game.page.click("#share");
  await game.page.waitForFunction(() => window.kazootron.sharedLink !== null);
  const link = await game.page.evaluate(() => window.kazootron.sharedLink);
  const terminal = spawnSync(process.env.KAZOOTRON_BINARY ?? "kazootron", ["--share", link], { encoding: "utf8" });
  assert.equal(terminal.status, 0, `the terminal refused the page's link: ${terminal.stderr}`);
  assert.equal(terminal.stdout, `${link.slice(link.indexOf("#game=") + "#game=".length)}\n`);
});
