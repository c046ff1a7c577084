// A replay whose keys all come at its first moment: a million of them, each taken at once, so
// that the replay never waits for its clock. The watcher's keys still come first (Space pauses
// it, q leaves it, long before its end), and the page answers its scripts all the while, since
// the game gives the page a turn every so often as it catches up.
import assert from "node:assert/strict";
import { test } from "node:test";

import { sessionForThisFile } from "./support/game_page.mjs";
import { goldenRecordingPath, serveRecordings } from "./support/recordings.mjs";
import { readFileSync } from "node:fs";

const session = await sessionForThisFile();

const kKeys = 1000000;
const lateKeys = `kazootron-recording 1 game 1.0.0 terminal 80x25\n${"key 61 0 0\n".repeat(kKeys)}`;

async function openTheReplay() {
  const game = await session.open({
    url: `${session.url}?replay=recordings/late.kzr`,
    prepare: (page) => serveRecordings(page, { "late.kzr": lateKeys }),
  });
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready, { timeout: 60000 });
  await game.press("Enter");
  // Under way, a good many keys in, and far from the end.
  await game.page.waitForFunction(() => /^Speed 1, key \d{3,} of 1000000/.test(window.kazootron.watchState ?? ""),
                                  { timeout: 60000 });
  return game;
}

// The longest the page took to answer a script call, asked this many times in a row.
async function longestAnswer(game, calls) {
  let longest = 0;
  for (let call = 0; call < calls; ++call) {
    const asked = Date.now();
    await game.page.evaluate(() => 0);
    longest = Math.max(longest, Date.now() - asked);
  }
  return longest;
}

test("Space pauses a replay whose every key is late, and the page answers meanwhile",
     { timeout: 120000 }, async () => {
  const game = await openTheReplay();
  // A figure for the benchmark's reader, not a limit: how long a script waited at most.
  console.log(`the page answered 50 script calls within ${await longestAnswer(game, 50)} ms each`);
  await game.press(" ");
  await game.page.waitForFunction(() => /^Paused, key \d+ of 1000000/.test(window.kazootron.watchState ?? ""),
                                  { timeout: 60000 });
  const paused = await game.page.evaluate(() => window.kazootron.watchState);
  assert.equal(await game.page.evaluate(() => window.kazootron.ended), false, paused);
  await game.press("q");
  await game.page.waitForFunction(() => window.kazootron.ended, { timeout: 60000 });
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

test("q leaves a replay whose every key is late, long before its end", { timeout: 120000 }, async () => {
  const game = await openTheReplay();
  await game.press("q");
  await game.page.waitForFunction(() => window.kazootron.ended, { timeout: 60000 });
  const said = await game.page.evaluate(() => window.kazootron.replayEnded);
  assert.doesNotMatch(said, /1000000 keys/, "the q was obeyed only at the recording's end");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

test("forty steps typed at once go forty keys on, none lost", { timeout: 120000 }, async () => {
  const golden = readFileSync(goldenRecordingPath(), "utf8");
  const game = await session.open({
    url: `${session.url}?replay=recordings/whole_game.kzr`,
    prepare: (page) => serveRecordings(page, { "whole_game.kzr": golden }),
  });
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready, { timeout: 60000 });
  await game.press("Enter");
  await game.press(" ");
  await game.page.waitForFunction(() => /^Paused, key 0 of 92/.test(window.kazootron.watchState ?? ""),
                                  { timeout: 60000 });
  for (let press = 0; press < 40; ++press) await game.press(".");
  await game.page.waitForFunction(() => /^Paused, key 40 of 92/.test(window.kazootron.watchState ?? ""),
                                  { timeout: 60000 });
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});
