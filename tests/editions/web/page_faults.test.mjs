// No failure without a word: a fault of the game's WebAssembly as it resumes from a wait (a
// promise's callback under ASYNCIFY, not a call the page makes) ends the game with its message
// as a fault thrown at once does; a game that stops without even that, neither drawing nor
// waiting, is named after five seconds of its clock; and a game that waits, for a key or on a
// paused replay, is not named however long it waits.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, test } from "node:test";

import { requirePrerequisites, showsNamePrompt, startSession } from "./support/game_page.mjs";
import { goldenRecordingPath, serveRecordings } from "./support/recordings.mjs";

await requirePrerequisites();
let session;
before(async () => { session = await startSession(); });
after(() => session.close());

const kStillestMs = 5000;
const kFault = "unreachable (put in by the test as the game resumed)";
const status = (game) => game.page.evaluate(() => document.getElementById("status").textContent);

async function atTheNamePrompt(options = {}) {
  const game = await session.open(options);
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  return game;
}

test("a fault as the game resumes from its wait for a key stops it with the fault's message", async () => {
  const game = await atTheNamePrompt();
  await game.page.evaluate((message) => window.kazootron.failNextResume(message), kFault);
  await game.press("B");
  await game.page.waitForFunction(() => window.kazootron.failure !== null);
  assert.equal(await game.page.evaluate(() => window.kazootron.failure), kFault);
  assert.equal(await status(game), `The game stopped: ${kFault}. Reload the page to start a new one.`);
  assert.equal(await game.page.evaluate(() => window.kazootron.state), "failed");
  await game.page.close();
});

test("a game that stops without a word is named once it has neither drawn nor waited for five seconds", async () => {
  const game = await atTheNamePrompt({ heldClock: true });
  // As a browser that reports no failed promise would leave it: the fault reaches no one.
  await game.page.evaluate((message) => window.kazootron.failNextResume(message, { unreported: true }), kFault);
  await game.holdClockWhen(() => window.kazootron.resumeFailed);
  await game.press("B");
  await game.untilClockHeld("the game's resumption failing");
  const lastSignAt = await game.page.evaluate(() => window.kazootron.lastSignOfLifeAt);
  const at = await game.stepClockUntil(() => window.kazootron.failure !== null, "the watchdog's word", 2 * kStillestMs);
  const still = at - lastSignAt;
  // Looked at five seconds after the last sign of life, and named then.
  assert.ok(still >= kStillestMs && still < kStillestMs + 1000, `named ${still} ms after the last sign of life`);
  assert.equal(await status(game),
               `The game stopped: the game has not answered for ${Math.round(still / 1000)} seconds, neither drawing ` +
               "nor waiting for a key. Reload the page to start a new one.");
  await game.page.close();
});

test("a game stopped without a word in a hidden tab is named only five seconds after the tab is back", async () => {
  const game = await atTheNamePrompt({ heldClock: true });
  await game.page.evaluate((message) => window.kazootron.failNextResume(message, { unreported: true }), kFault);
  await game.holdClockWhen(() => window.kazootron.resumeFailed);
  await game.press("B");
  await game.untilClockHeld("the game's resumption failing");
  const otherTab = await session.browser.newPage();
  try {
    await otherTab.bringToFront();
    await game.page.waitForFunction(() => document.visibilityState === "hidden");
    await game.stepClock(3 * kStillestMs);
    assert.equal(await game.page.evaluate(() => window.kazootron.failure), null, "named in a hidden tab");
    await game.page.bringToFront();
    await game.page.waitForFunction(() => document.visibilityState === "visible");
    const backAt = await game.page.evaluate(() => window.kazootron.lastSignOfLifeAt);
    const at = await game.stepClockUntil(() => window.kazootron.failure !== null, "the watchdog's word", 2 * kStillestMs);
    assert.ok(at - backAt >= kStillestMs && at - backAt < kStillestMs + 1000,
              `named ${at - backAt} ms after the tab came back`);
  } finally {
    await otherTab.close();
    await game.page.close();
  }
});

// Each a game that waits as it should, for longer than the watchdog's five seconds.
const kWaits = [
  { name: "at its wait for a key", reach: async () => atTheNamePrompt({ heldClock: true }) },
  { name: "on a paused replay", reach: async () => {
    const game = await session.open({
      url: `${session.url}?replay=recordings/whole_game.kzr`, heldClock: true,
      prepare: (page) => serveRecordings(page, { "whole_game.kzr": readFileSync(goldenRecordingPath(), "utf8") }),
    });
    await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
    await game.press("Enter");
    await game.page.waitForFunction(() => /^Speed 1, key [1-9]/.test(window.kazootron.watchState ?? ""));
    await game.press("Space");
    await game.page.waitForFunction(() => /^Paused/.test(window.kazootron.watchState ?? ""));
    return game;
  } },
];
for (const { name, reach } of kWaits) {
  test(`a game that waits ${name} is not named`, async () => {
    const game = await reach();
    await game.page.evaluate(() => window.kazootronTestClock.hold());
    await game.stepClock(3 * kStillestMs);
    assert.equal(await game.page.evaluate(() => window.kazootron.failure), null, await status(game));
    await game.releaseClock();
    await game.page.close();
  });
}
