// The screen's words for a player who cannot see it: a polite live region says each turn's
// result and the end screen as they appear, the name prompt once and not again with every
// letter, pictures left out and spaced-out slogans said as their words; "Read the screen" lays out the rows
// that say something and keeps them up with the screen, the hit points said with their
// owners' names; axe finds nothing to fault on the page; and the caret shows whether the game
// has the keyboard.
import assert from "node:assert/strict";
import { test as nodeTest } from "node:test";

import { accessibleName, accessibilityFaults } from "./support/axe.mjs";
import { showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";
import { kWholeGameClockTimes } from "./support/faster_clock.mjs";
import { partOf } from "./support/parts.mjs";

// Run in parts, each a CTest entry of its own (see tests/editions/web/CMakeLists.txt).
const test = partOf(nodeTest, { firstAlone: true });
const session = await sessionForThisFile();

// A row as a screen reader should hear it: no blocks or frames, the blanks closed up.
const words = (row) => row.replace(/[\u2500-\u259f]/g, " ").trim().replace(/\s+/g, " ");
// Whether a row says anything at all: a letter or a digit.
const saysSomething = (row) => /[\p{L}\p{N}]/u.test(row);
const announcements = (game) => game.page.evaluate(() => window.kazootron.announcements());
const rowsShown = (game) => game.page.evaluate(() =>
  [...document.querySelectorAll("#screen-text p")].map((line) => line.textContent));
// The reader's view loads the first time it is asked for: the rows are there once it has them.
async function readTheScreen(game) {
  await game.page.click("#read-screen");
  await game.page.waitForFunction(() => document.querySelector("#screen-text p") !== null);
}
const kEndScreens = ["YOU WIN BEAN CHAMP!", "YOU LOSE LOSER BREATH!"];
// What no one should hear: the pieces of the pictures, and words spelled out with hyphens.
const kNoise = [/☻/, /§/, /<-/, /->/, /\S-\S-\S-\S/];
const noiseIn = (lines) => lines.filter((line) => kNoise.some((noise) => noise.test(line)));

// The arena's two names and hit points, as the screen shows them.
function hitPointsOn(screen) {
  const numbers = screen.text[2].match(/-?\d+/g);
  return numbers && numbers.length === 2 ? numbers.map(Number) : null;
}
const hitPointsSaid = (name, [bean, harry]) =>
  `${name} has ${bean} hit point${Math.abs(bean) === 1 ? "" : "s"}, Harry the Mean Spleen has ` +
  `${harry} hit point${Math.abs(harry) === 1 ? "" : "s"}`;

// Its letters and digits alone, to compare a row with what was said of it, however its letters
// were spaced out.
const letters = (text) => text.replace(/[^\p{L}\p{N}]/gu, "");
// With the time of day standing still at this moment, every roll of a game comes out the same
// way each time it is played: here both the bean's and Harry's superpowers come up.
const kBothSuperpowers = Date.parse("2026-03-01T15:00:00.000Z");

test("the live region says every turn's result and the end screen of a whole game",
     async () => {
  // What is said, not when: the game plays on a clock eight times as fast.
  const game = await session.open({ clockTimes: kWholeGameClockTimes, frozenUtc: kBothSuperpowers });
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
  // The two marks with arrows to the names: the names.
  assert.ok(said.some((line) => line.includes("Bob, Harry the Mean Spleen.")),
            `the names under the marks:\n${said.join("\n")}`);

  let results = 0;
  let turnKey = false;
  let arenas = 0;
  const slogans = new Set();
  for (;;) {
    const screen = await game.waitForKeyWait();
    if (results > 0 && showsNamePrompt(screen)) break;
    if (turnKey && !screen.text[17].includes("Press any key")) {
      // The key wait after a turn's key: its result stands on the message row.
      const result = letters(screen.text[17]);
      const heard = await announcements(game);
      assert.ok(heard.some((line) => letters(line).includes(result)),
                `"${words(screen.text[17])}" was said:\n${heard.slice(-5).join("\n")}`);
      ++results;
    }
    const hitPoints = screen.text[1].includes("Harry the Mean Spleen") ? hitPointsOn(screen) : null;
    if (hitPoints) {
      // The arena: each number said with the name it counts for.
      const heard = await announcements(game);
      const expected = hitPointsSaid("Bob", hitPoints);
      assert.ok(heard.some((line) => line.includes(expected)), `"${expected}" was said:\n${heard.slice(-5).join("\n")}`);
      ++arenas;
    }
    if (screen.text[17].includes("S-U-P-E-R")) slogans.add(screen.text[17].includes("E-V-I-L") ? "Harry's" : "the bean's");
    turnKey = screen.text[17].includes("Press any key to view results");
    assert.ok(results < 200, "the battle ends");
    await game.press("Space");
  }
  assert.ok(results >= 2, `${results} results`);
  assert.ok(arenas >= 2, `${arenas} arenas`);
  assert.deepEqual([...slogans].sort(), ["Harry's", "the bean's"], "both superpowers' slogans came up");
  const heard = await announcements(game);
  // Said as their words, not a letter at a time.
  assert.ok(heard.some((line) => line.includes("EVIL SUPERPOWA!!!")), heard.join("\n"));
  assert.ok(heard.some((line) => kEndScreens.some((end) => line.includes(end))),
            `an end screen was said:\n${heard.slice(-10).join("\n")}`);
  assert.deepEqual(noiseIn(heard), [], "pieces of pictures or hyphenated letters were said");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

test("Read the screen lays out the rows that say something, and Escape goes back to the game", async () => {
  const game = await session.open();
  await game.press("Enter");
  const screen = await game.waitForKeyWait(showsNamePrompt);
  await readTheScreen(game);
  const rows = await rowsShown(game);
  // The rows with words, each once with its number; the blank rows and the pictures left out.
  const numbered = screen.text.flatMap((row, index) => (saysSomething(row) ? [index + 1] : []));
  assert.deepEqual(rows.map((line) => Number(line.split(":")[0])), numbered, rows.join("\n"));
  assert.ok(!rows.some((line) => /blank/.test(line)), rows.join("\n"));
  // The title spelled out a letter at a time is said as the word; the prompt as it stands.
  assert.ok(rows.includes("3: KAZOOTRON"), rows.join("\n"));
  assert.ok(rows.includes(`10: ${words(screen.text[9])}`), rows.join("\n"));
  assert.equal(await game.page.evaluate(() => document.activeElement.id), "screen-text");
  await game.press("Escape");
  await game.typeLine("Bob");
  await game.waitForKeyWait((shown) => shown.text.some((row) => row.includes("What colour is your bean? ")));
  assert.ok((await rowsShown(game)).includes("10: What is your bean's name? Bob"),
            "the name typed since is read with its prompt");
  await game.page.close();
});

test("three keys after Read the screen, its rows read the screen as it is then", async () => {
  const game = await session.open({ clockTimes: kWholeGameClockTimes, frozenUtc: kBothSuperpowers });
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await game.typeLine("Bob");
  await game.typeLine("green");
  await game.press("Space");
  const arena = await game.waitForKeyWait((shown) => hitPointsOn(shown) !== null);
  await readTheScreen(game);
  const first = await rowsShown(game);
  assert.ok(first.includes(`3: ${hitPointsSaid("Bob", hitPointsOn(arena))}`), first.join("\n"));
  assert.ok(first.includes("2: Bob, Harry the Mean Spleen"), first.join("\n"));
  let screen;
  for (let key = 0; key < 3; ++key) {
    const before = await game.page.evaluate(() => window.kazootron.framesDrawn);
    await game.press("Space");
    await game.page.waitForFunction((frames) => window.kazootron.framesDrawn > frames, {}, before);
    screen = await game.waitForKeyWait();
  }
  const rows = await rowsShown(game);
  const numbered = screen.text.flatMap((row, index) => (saysSomething(row) ? [index + 1] : []));
  assert.deepEqual(rows.map((line) => Number(line.split(":")[0])), numbered, rows.join("\n"));
  const messageRow = rows.find((line) => line.startsWith("18: ")) ?? "";
  assert.equal(letters(messageRow.slice(4)), letters(screen.text[17]), `the message row now:\n${rows.join("\n")}`);
  const hitPoints = hitPointsOn(screen);
  if (hitPoints) assert.ok(rows.includes(`3: ${hitPointsSaid("Bob", hitPoints)}`), rows.join("\n"));
  assert.notDeepEqual(rows, first, "the rows changed with the screen");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

// Each a state of the page: what axe sees there.
const kPageStates = [
  { name: "the start screen", reach: async () => {} },
  { name: "the name prompt", reach: async (game) => {
    await game.press("Enter");
    await game.waitForKeyWait(showsNamePrompt);
  } },
  { name: "the screen's rows laid out, a setting changed", reach: async (game) => {
    await readTheScreen(game);
    await game.page.click("#sound");
    await game.page.click("#flashing");
  } },
  { name: "the arena", reach: async (game) => {
    await game.typeLine("Bob");
    await game.typeLine("green");
    await game.press("Space");
    await game.waitForKeyWait((shown) => hitPointsOn(shown) !== null);
  } },
];

test("axe finds nothing to fault, with every rule it runs, on the page in each of its states", async () => {
  const game = await session.open();
  const faults = [];
  for (const { name, reach } of kPageStates) {
    await reach(game);
    faults.push(...(await accessibilityFaults(game.page)).map((fault) => `${name}: ${fault}`));
  }
  assert.deepEqual(faults, []);
  // Each thing named once, in the accessibility tree.
  const named = {};
  for (const selector of ["h1", "#screen-name", "#sound", "#flashing", "#shape"]) {
    named[selector] = await accessibleName(game.page, selector);
  }
  assert.deepEqual(named, { "h1": "KAZOOTRON", "#screen-name": "The game's 80 by 25 text screen",
                            "#sound": "Sound", "#flashing": "Reduce flashing", "#shape": "Shape: 16:10" });
  const pressed = await game.page.evaluate(() =>
    ["sound", "flashing"].map((id) => document.getElementById(id).getAttribute("aria-pressed")));
  assert.deepEqual(pressed, ["false", "true"], "Sound off and Reduce flashing on, as clicked");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

// The caret's cell on the canvas: its last scan line (the underline) and its top one.
function caretCell(game) {
  return game.page.evaluate(() => {
    const { row, column } = window.kazootron.screen().cursor;
    const draw = document.getElementById("screen").getContext("2d");
    const rgb = (dx, dy) => Array.from(draw.getImageData((column - 1) * 8 + dx, (row - 1) * 16 + dy, 1, 1)
      .data.subarray(0, 3));
    return { underlineMiddle: rgb(3, 14), top: rgb(3, 0) };
  });
}

test("the caret is drawn hollow while the keyboard is on a control, and whole again on the game", async () => {
  const game = await session.open();
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  const white = (await game.page.evaluate(() => window.kazootron.palette)).slice(15 * 3, 16 * 3);
  const black = [0, 0, 0];
  assert.deepEqual(await caretCell(game), { underlineMiddle: white, top: black }, "the game has the keyboard");
  await game.press("Tab");
  assert.equal(await game.page.evaluate(() => document.activeElement.id), "sound");
  assert.deepEqual(await caretCell(game), { underlineMiddle: black, top: white }, "a control has it");
  await game.press("Escape");
  assert.deepEqual(await caretCell(game), { underlineMiddle: white, top: black }, "back to the game");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});
