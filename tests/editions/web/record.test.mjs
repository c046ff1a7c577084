// The download button: a game played in the page, saved as a recording at any moment, replays
// to the screen the page showed then, on the terminal edition's test back end and in the page.
import assert from "node:assert/strict";
import { basename, dirname } from "node:path";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { kWholeGameClockTimes } from "./support/faster_clock.mjs";
import { differences, showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";
import { catchDownloads, replayedOnTheTestBackEnd } from "./support/recordings.mjs";

const session = await sessionForThisFile();

// On a clock eight times as fast, the game and its replay alike.
test("a game played in the page and downloaded replays to the same screen", async () => {
  const game = await session.open({ clockTimes: kWholeGameClockTimes });
  assert.equal(await game.page.$eval("#download", (button) => button.disabled), true,
               "nothing to download before the game begins");
  const downloads = await catchDownloads(game.page);
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await game.typeLine("Bob");
  await game.typeLine("green");
  // Into the battle: the creation screen, the arena, and a turn or two.
  for (let waits = 0; waits < 3; ++waits) {
    await game.waitForKeyWait();
    await game.press("Space");
  }
  const shown = await game.waitForKeyWait();
  await game.page.click("#download");
  const path = await downloads.next();
  assert.match(basename(path), /^kazootron-\d{8}-\d{6}\.kzr$/);
  const text = readFileSync(path, "utf8");
  const lines = text.split("\n");
  assert.equal(lines[0], `kazootron-recording 1 game ${process.env.KAZOOTRON_VERSION} terminal 80x25`);
  assert.ok(lines.some((line) => line.startsWith("time ")), "the time of day was read");
  // B o b Enter, g r e e n Enter, three Spaces: the key that started the page is not the game's.
  assert.equal(lines.filter((line) => line.startsWith("key ")).length, 4 + 6 + 3);

  // The game goes on after a download, and keys after the button reach it again.
  assert.equal((await game.state()).ended, false);
  const waitBefore = await game.page.evaluate(() => window.kazootron.keyWaitClockMs);
  await game.press("Space");
  await game.page.waitForFunction((before) => window.kazootron.keyWaitClockMs > before, {}, waitBefore);

  const onTheTestBackEnd = replayedOnTheTestBackEnd(dirname(path), basename(path));
  assert.deepEqual(differences(shown, onTheTestBackEnd.screen), [], "on the test back end");

  await Promise.all([game.page.waitForNavigation(),
                     (await game.page.$("#replay-file")).uploadFile(path)]);
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
  await game.press("Enter");
  await game.page.waitForFunction(() => window.kazootron.ended);
  const state = await game.state();
  assert.equal(state.failure, null);
  assert.equal(await game.page.evaluate(() => window.kazootron.replaying), basename(path));
  assert.match(await game.page.evaluate(() => window.kazootron.replayEnded),
               /^End of the recording: 13 keys in \d+:\d\d\.$/);
  assert.deepEqual(differences(await game.screen(), shown), [], "in the page");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});
