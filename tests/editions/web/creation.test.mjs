// Bean creation with the browser's clock standing still at a chosen time of day: the screen is
// the terminal edition's creation screen for that same time, cell for cell. The answers come as
// typeahead during the title's tune, through Backspace, and as a paste.
import assert from "node:assert/strict";
import { test } from "node:test";

import { differences, expectedScreen, sessionForThisFile } from "./support/game_page.mjs";

const session = await sessionForThisFile();

const kCases = [
  { name: "typed ahead at ten past three", utc: "2026-03-01T15:10:00.000Z", seconds: 54600,
    answer: async (game) => { await game.typeLine("Bob"); await game.typeLine("red"); } },
  { name: "edited with Backspace and special keys just before midnight", utc: "2026-03-01T23:59:58.500Z",
    seconds: 86398.5, expectedName: "Zed", expectedColour: "cyan",
    answer: async (game) => {
      await game.page.keyboard.type("Zex");
      await game.press("Backspace");
      await game.press("ArrowLeft");
      await game.press("F1");
      await game.typeLine("d");
      await game.typeLine("cyan");
    } },
  { name: "pasted at half past six in the morning", utc: "2026-03-01T06:30:00.250Z", seconds: 23400.25,
    expectedName: "Pépé", expectedColour: "YELLOW",
    answer: async (game) => {
      await game.page.evaluate(() => {
        const text = "Pépé\r\nYELLOW\n";
        const data = new DataTransfer();
        data.setData("text/plain", text);
        const paste = new ClipboardEvent("paste", { clipboardData: data, bubbles: true });
        // Firefox keeps no data a page puts into a ClipboardEvent it makes; the paste as the
        // page sees it then carries the data as its own.
        if (paste.clipboardData?.getData("text/plain") !== text) {
          Object.defineProperty(paste, "clipboardData", { value: data });
        }
        document.dispatchEvent(paste);
      });
    } },
  { name: "typed on a phone's on-screen keyboard at noon", utc: "2026-03-01T12:00:00.000Z", seconds: 43200,
    expectedName: "Mo", expectedColour: "red", touch: true,
    answer: async (game) => {
      await game.waitForKeyWait((screen) => screen.text[9].includes("name?"));
      assert.equal(await game.page.evaluate(() => document.activeElement.id), "keyboard",
                   "the tap gave the keyboard's text area the focus");
      // What a phone's keyboard sends: text typed into the focused text area, no key events.
      await game.page.evaluate(() => {
        const keyboard = document.getElementById("keyboard");
        const input = (inputType, data = null) =>
          keyboard.dispatchEvent(new InputEvent("input", { inputType, data, bubbles: true }));
        input("insertText", "Mx");
        input("deleteContentBackward");
        input("insertText", "o");
        input("insertLineBreak");
        input("insertText", "r");
        input("insertText", "ed");
        input("insertLineBreak");
      });
    } },
];

for (const testCase of kCases) {
  test(`creation ${testCase.name} shows the terminal edition's screen`, async () => {
    const game = await session.open({
      frozenUtc: Date.parse(testCase.utc),
      prepare: testCase.touch ? (page) => page.setViewport({ width: 800, height: 600, hasTouch: true }) : undefined,
    });
    if (testCase.touch) await game.page.touchscreen.tap(400, 200);
    else await game.press("Enter");
    await testCase.answer(game);
    const shown = await game.waitForKeyWait((screen) => screen.text[19].includes(" has "));
    const expected = expectedScreen("creation", String(testCase.seconds),
                                    testCase.expectedName ?? "Bob", testCase.expectedColour ?? "red");
    assert.deepEqual(differences(shown, expected), [], `${testCase.name}:\n${shown.text.join("\n")}`);
    await game.page.close();
  });
}
