// The screen's words for a player who cannot see it: a polite live region says each turn's
// result and the end screen as they appear, the name prompt once and not again with every
// letter, and "Read the screen" lays the 25 rows out as text.
import assert from "node:assert/strict";
import { after, before, test as nodeTest } from "node:test";

import { requirePrerequisites, showsNamePrompt, startSession } from "./support/game_page.mjs";
import { kWholeGameClockTimes } from "./support/faster_clock.mjs";
import { partOf } from "./support/parts.mjs";

await requirePrerequisites();
// Run in parts, each a CTest entry of its own (see tests/web/CMakeLists.txt).
const test = partOf(nodeTest, { firstAlone: true });
let session;
before(async () => { session = await startSession(); });
after(() => session.close());

// A row as a screen reader should hear it: no blocks or frames, the blanks closed up.
const words = (row) => row.replace(/[\u2500-\u259f]/g, " ").trim().replace(/\s+/g, " ");
const announcements = (game) => game.page.evaluate(() => window.kazootron.announcements());
const kEndScreens = ["YOU WIN BEAN CHAMP!", "YOU LOSE LOSER BREATH!"];

test("the live region says every turn's result and the end screen of a whole game",
     async () => {
  // What is said, not when: the game plays on a clock eight times as fast.
  const game = await session.open({ clockTimes: kWholeGameClockTimes });
  const region = await game.page.$eval("#announcements", (element) => element.getAttribute("aria-live"));
  assert.equal(region, "polite");
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await game.typeLine("Bob");
  await game.typeLine("green");
  const said = await announcements(game);
  assert.equal(said.filter((line) => line.includes("What is your bean's name?")).length, 1,
               `the name prompt is said once:\n${said.join("\n")}`);
  assert.ok(!said.some((line) => /name\? B/.test(line)), "the letters typed are not said again");

  let results = 0;
  let turnKey = false;
  for (;;) {
    const screen = await game.waitForKeyWait();
    if (results > 0 && showsNamePrompt(screen)) break;
    if (turnKey && !screen.text[17].includes("Press any key")) {
      // The key wait after a turn's key: its result stands on the message row.
      const result = words(screen.text[17]);
      const heard = await announcements(game);
      assert.ok(heard.some((line) => line.includes(result)), `"${result}" was said:\n${heard.slice(-5).join("\n")}`);
      ++results;
    }
    turnKey = screen.text[17].includes("Press any key to view results");
    assert.ok(results < 200, "the battle ends");
    await game.press("Space");
  }
  assert.ok(results >= 2, `${results} results`);
  const heard = await announcements(game);
  assert.ok(heard.some((line) => kEndScreens.some((end) => line.includes(end))),
            `an end screen was said:\n${heard.slice(-10).join("\n")}`);
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

test("Read the screen lays out the 25 rows as text, and Escape goes back to the game", async () => {
  const game = await session.open();
  await game.press("Enter");
  const screen = await game.waitForKeyWait(showsNamePrompt);
  await game.page.click("#read-screen");
  const rows = await game.page.evaluate(() =>
    [...document.querySelectorAll("#screen-text p")].map((line) => line.textContent));
  assert.equal(rows.length, 25);
  // The title spelled out a letter at a time is said as the word; every other row as it stands.
  assert.equal(rows[2], "3: KAZOOTRON");
  const expected = screen.text.map((row, index) => `${index + 1}: ${words(row) || "blank"}`);
  assert.deepEqual(rows.filter((row, index) => index !== 2), expected.filter((row, index) => index !== 2));
  assert.equal(await game.page.evaluate(() => document.activeElement.id), "screen-text");
  await game.press("Escape");
  await game.typeLine("Bob");
  await game.waitForKeyWait((shown) => shown.text.some((row) => row.includes("What colour is your bean? ")));
  await game.page.close();
});
