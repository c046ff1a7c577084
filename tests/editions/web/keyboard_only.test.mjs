// Keyboard-only play: a control pressed with the mouse gives the keyboard straight back to the
// game, Tab and Shift+Tab go round the game and every control, Escape comes back, and a key
// meant for the game is never kept by a control.
import assert from "node:assert/strict";
import { test as nodeTest } from "node:test";

import { engineLacks } from "./support/engines.mjs";
import { kNamePrompt, showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";
import { catchDownloads } from "./support/recordings.mjs";
import { partOf } from "./support/parts.mjs";

// Run in parts, each a CTest entry of its own (see tests/editions/web/CMakeLists.txt).
const test = partOf(nodeTest);
const session = await sessionForThisFile();

const kColourPrompt = "What colour is your bean? ";
const showsColourPrompt = (screen) => screen.text.some((row) => row.includes(kColourPrompt));
const soundSetting = (game) => game.page.$eval("#sound", (button) => button.textContent);
const focused = (game) => game.page.evaluate(() => document.activeElement.id || document.activeElement.tagName);

// What the player does with the mouse before typing the name: each leaves the next keys to the
// game, the name's blank and letters included.
const kMouseActions = [
  { name: "a click on Sound", act: (game) => game.page.click("#sound"), soundChanged: true },
  { name: "a click on Sound and back on", soundChanged: false,
    act: async (game) => { await game.page.click("#sound"); await game.page.click("#sound"); } },
  { name: "a click on Download", soundChanged: false,
    act: async (game) => {
      const downloads = await catchDownloads(game.page);
      await game.page.click("#download");
      await downloads.next();
    } },
  { name: "the Replay picker put away without a file", soundChanged: false, needs: "fileChooser",
    act: async (game) => {
      const [chooser] = await Promise.all([game.page.waitForFileChooser(), game.page.click("#replay-file")]);
      await chooser.cancel();
    } },
];

for (const { name, act, soundChanged, needs } of kMouseActions) {
  test(`after ${name} the typed name reaches the game`, { skip: needs && engineLacks(needs) }, async () => {
    const game = await session.open();
    await game.press("Enter");
    await game.waitForKeyWait(showsNamePrompt);
    const soundBefore = await soundSetting(game);
    await act(game);
    await game.typeLine("Al Bo");
    const screen = await game.waitForKeyWait(showsColourPrompt);
    assert.ok(screen.text[9].startsWith(`██  ${kNamePrompt}Al Bo`), screen.text[9]);
    assert.equal((await soundSetting(game)) !== soundBefore, soundChanged,
                 "the typed keys did not press the button");
    assert.deepEqual(game.pageErrors, []);
    await game.page.close();
  });
}

test("Tab goes round every control and back to the game; Shift+Tab goes the other way",
     async () => {
  const game = await session.open();
  await game.press("Tab");
  assert.equal(await focused(game), "sound", "Tab on the start screen moves to the first control");
  assert.equal(await game.page.evaluate(() => window.kazootron.started), false, "and starts no game");
  await game.press("Escape");
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  // Fullscreen is offered where the browser has it.
  const fullscreen = await game.page.evaluate(() => !document.getElementById("fullscreen").hidden);
  const controls = ["sound", "flashing", "shape", ...(fullscreen ? ["fullscreen"] : []), "download",
                    "replay-file", "read-screen"];
  const round = [];
  for (let step = 0; step < controls.length + 3; ++step) {
    await game.press("Tab");
    round.push(await focused(game));
  }
  assert.deepEqual(round, [...controls, "A", "keyboard", "sound"]);
  await game.page.keyboard.down("Shift");
  await game.press("Tab");
  const backwards = [await focused(game)];
  await game.press("Tab");
  backwards.push(await focused(game));
  await game.page.keyboard.up("Shift");
  assert.deepEqual(backwards, ["keyboard", "A"]);
  // Space and Enter press the control they are on and nothing else.
  for (let step = 0; step < 2; ++step) await game.press("Tab");
  assert.equal(await focused(game), "sound");
  const soundBefore = await soundSetting(game);
  await game.press("Space");
  assert.notEqual(await soundSetting(game), soundBefore);
  await game.press("Enter");
  assert.equal(await soundSetting(game), soundBefore);
  assert.equal(await focused(game), "sound", "a control pressed from the keyboard keeps the focus");
  // Escape gives the keyboard back and is not a key of the game's; the next letter is.
  await game.press("Escape");
  assert.equal(await focused(game), "keyboard");
  await game.page.keyboard.type("Z");
  await game.page.waitForFunction(() => window.kazootron.screen().text[9].includes("name? Z"));
  // A letter typed on a control is the game's too, and the keyboard goes back with it.
  await game.press("Tab");
  await game.page.keyboard.type("ed");
  await game.page.waitForFunction(() => window.kazootron.screen().text[9].includes("name? Zed"));
  assert.equal(await focused(game), "keyboard");
  const screen = await game.waitForKeyWait();
  assert.ok(!screen.text[9].includes("\t"), "no Tab reached the name");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

test("a click on the screen gives the keyboard back to the game", async () => {
  const game = await session.open();
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await game.press("Tab");
  assert.equal(await focused(game), "sound");
  // At the middle of the screen's frame: the canvas shown there is the page's own choice (the
  // game's, or its sharply scaled copy).
  await game.page.click("#frame");
  assert.equal(await focused(game), "keyboard");
  await game.typeLine("Bob");
  await game.waitForKeyWait(showsColourPrompt);
  await game.page.close();
});
