// The shared table of typing (tests/support/typing_cases.json), played on the page: keys typed
// during the title's tune, pastes, glyphs, Backspace, Enter and held keys, each ending on the
// terminal edition's screen at the next prompt, cell for cell. Then what only a browser has: a
// paste looked at only while keys fit, and the words a phone's keyboard composes.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test as nodeTest } from "node:test";

import { differences, expectedScreen, kNamePrompt, showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";
import { partOf } from "./support/parts.mjs";

// Run in parts, each a CTest entry of its own (see tests/editions/web/CMakeLists.txt).
const test = partOf(nodeTest);
const session = await sessionForThisFile();

const kTable = JSON.parse(readFileSync(join(import.meta.dirname, "../../support/typing_cases.json"), "utf8"));

// The page events of a step, as plain data for the page: key presses (a held key's repeats
// marked as such) and pastes.
function eventsOf(step) {
  const times = step.times ?? 1;
  const events = [];
  if (step.how === "paste") {
    events.push({ paste: step.text.repeat(times) });
    return events;
  }
  for (let copy = 0; copy < times; ++copy) {
    const repeat = step.how === "held" && copy > 0;
    if (step.key) events.push({ key: step.key, repeat });
    else for (const character of step.text) events.push({ key: character === "\n" ? "Enter" : character, repeat });
  }
  return events;
}

// Dispatches the events at once, in one task, where the player's keys reach the page; says
// whether the game was waiting for a key as they came.
function dispatch(page, events) {
  return page.evaluate((list) => {
    const waiting = window.kazootron.waitingForKey;
    const target = document.activeElement ?? document.body;
    for (const event of list) {
      if (event.paste !== undefined) {
        const data = new DataTransfer();
        data.setData("text/plain", event.paste);
        const paste = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
        // Firefox keeps no data a page puts into a ClipboardEvent it makes; the paste then
        // carries it as its own.
        if (paste.clipboardData?.getData("text/plain") !== event.paste) {
          Object.defineProperty(paste, "clipboardData", { value: data });
        }
        target.dispatchEvent(paste);
      } else {
        target.dispatchEvent(new KeyboardEvent("keydown", { key: event.key, repeat: event.repeat, bubbles: true, cancelable: true }));
      }
    }
    return waiting;
  }, events);
}

// Waits for the game to take what it was given and wait for the next key.
function untilWaiting(game) {
  return game.page.waitForFunction(() => window.kazootron.waitingForKey, { timeout: 10000 });
}

for (const typingCase of kTable.cases) {
  test(`typing: ${typingCase.name} (${typingCase.about})`, async () => {
    const duringTitle = typingCase.steps.filter((step) => step.when === "title");
    const game = await session.open({ heldClock: duringTitle.length > 0 });
    if (duringTitle.length > 0) {
      // The page's clock stands still from the moment the title is drawn, so that the keys come
      // during its tune however long the browser takes to pass them on.
      await game.holdClockWhen(() => window.kazootron.screen().text[2].includes("K A Z O O T R O N"));
      await game.press("Enter");
      await game.untilClockHeld("the title");
      const wasWaiting = await dispatch(game.page, duringTitle.flatMap(eventsOf));
      assert.equal(wasWaiting, false, "the keys came while the title's tune played");
      assert.equal(await game.page.evaluate(() => window.kazootron.keyWaitClockMs), null,
                   "the name had not been asked for yet");
      await game.releaseClock();
    } else {
      await game.press("Enter");
    }
    await game.waitForKeyWait(showsNamePrompt);
    for (const step of typingCase.steps.filter((each) => each.when !== "title")) {
      // A paste comes in at once; keys one by one, each once the game waits for it.
      const batches = step.how === "paste" ? [eventsOf(step)] : eventsOf(step).map((event) => [event]);
      for (const batch of batches) {
        await dispatch(game.page, batch);
        await untilWaiting(game);
      }
    }
    const shown = await game.waitForKeyWait();
    const expected = expectedScreen("typing", typingCase.name);
    assert.deepEqual(differences(shown, expected), [], shown.text.join("\n"));
    assert.deepEqual(shown.cursor, expected.cursor);
    assert.deepEqual(game.pageErrors, []);
    await game.page.close();
  });
}

// The name prompt's row with this name typed, inside the title's frame.
const nameRow = (name) => `██  ${kNamePrompt}${name}`.padEnd(78, " ") + "██";

// Pastes at the name prompt, with what the page handed the game of them counted where it calls
// the game. The runtime's first call of an export would put the export itself in the
// counter's place, so that is not let through.
async function pasteCounted(game, text) {
  return game.page.evaluate((pasted) => {
    const typeText = window.Module._kazootronTypeText;
    const handed = { calls: 0, units: 0 };
    const counting = (pointer, units) => { ++handed.calls; handed.units += units; return typeText(pointer, units); };
    Object.defineProperty(window.Module, "_kazootronTypeText", { configurable: true, get: () => counting, set: () => {} });
    const data = new DataTransfer();
    data.setData("text/plain", pasted);
    const paste = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
    // As Firefox makes it, a paste that carries its data as its own.
    if (paste.clipboardData?.getData("text/plain") !== pasted) Object.defineProperty(paste, "clipboardData", { value: data });
    document.dispatchEvent(paste);
    Object.defineProperty(window.Module, "_kazootronTypeText", { configurable: true, writable: true, value: typeText });
    return handed;
  }, text);
}

test("a paste far larger than the typeahead is handed over only while keys fit", async () => {
  const game = await session.open();
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  const handed = await pasteCounted(game, "abc".repeat(100000));
  assert.equal(handed.calls, 1, "the first piece of the paste filled the typeahead");
  assert.ok(handed.units <= 4096, `${handed.units} units of 300000 handed over`);
  const shown = await game.waitForKeyWait();
  assert.equal(shown.text[9], nameRow("abcabcabcabcabc"));
  await game.page.close();
});

test("a paste is handed over piece by piece, surrogate pairs whole, until keys fill the typeahead", async () => {
  const game = await session.open();
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  // One letter, then emoji outside the code page in pairs of UTF-16 units that an even split
  // would cut in two, then letters.
  const handed = await pasteCounted(game, `a${"😀".repeat(3000)}${"xyz".repeat(1000)}`);
  assert.ok(handed.calls > 1, "more than one piece");
  assert.ok(handed.units < 6001 + 3000, "not the whole paste");
  const shown = await game.waitForKeyWait();
  assert.equal(shown.text[9], nameRow("axyzxyzxyzxyzxy"));
  await game.page.close();
});

// What a phone's keyboard with prediction sends into the focused text area as a word is
// composed: the word so far after each letter, in the order each browser engine reports it.
const kCompositions = [
  { name: "as Chromium reports it, the input before each update's end",
    events: [["compositionstart", ""], ["input", "B"], ["compositionupdate", "B"], ["input", "Bo"],
             ["compositionupdate", "Bo"], ["input", "Bob"], ["compositionupdate", "Bob"], ["compositionend", "Bob"]],
    typed: "Bob" },
  { name: "as Firefox reports it, the committed word once more after the end",
    events: [["compositionstart", ""], ["compositionupdate", "B"], ["input", "B"], ["compositionupdate", "Bo"],
             ["input", "Bo"], ["compositionupdate", "Bob"], ["input", "Bob"], ["compositionend", "Bob"], ["input", "Bob"]],
    typed: "Bob" },
  { name: "corrected by the prediction before it is committed",
    events: [["compositionstart", ""], ["compositionupdate", "B"], ["compositionupdate", "Bo"],
             ["compositionupdate", "Bon"], ["compositionupdate", "Bob"], ["compositionend", "Bob"]],
    typed: "Bob" },
  { name: "two words, each committed with its space",
    events: [["compositionstart", ""], ["compositionupdate", "A"], ["compositionupdate", "Al"], ["compositionend", "Al"],
             ["text", " "], ["compositionstart", ""], ["compositionupdate", "B"], ["compositionupdate", "Bo"],
             ["compositionend", "Bo"]],
    typed: "Al Bo" },
  { name: "taken back wholly",
    events: [["compositionstart", ""], ["compositionupdate", "X"], ["compositionupdate", "Xy"], ["compositionend", ""]],
    typed: "" },
];

for (const composition of kCompositions) {
  test(`a composed word, ${composition.name}, types exactly once`, async () => {
    const game = await session.open();
    await game.press("Enter");
    await game.waitForKeyWait(showsNamePrompt);
    await game.page.evaluate((events) => {
      const textArea = document.getElementById("keyboard");
      textArea.focus();
      for (const [type, data] of events) {
        if (type === "input" || type === "text") {
          const composing = type === "input";
          if (composing) textArea.value = data;
          textArea.dispatchEvent(new InputEvent("input", {
            inputType: composing ? "insertCompositionText" : "insertText", data, isComposing: composing, bubbles: true }));
        } else {
          textArea.dispatchEvent(new CompositionEvent(type, { data, bubbles: true }));
        }
      }
    }, composition.events);
    await game.page.waitForFunction((row) => window.kazootron.waitingForKey &&
                                    window.kazootron.screen().text[9] === row, { timeout: 10000 }, nameRow(composition.typed))
      .catch(() => {});
    assert.equal((await game.screen()).text[9], nameRow(composition.typed));
    assert.equal(await game.page.evaluate(() => document.getElementById("keyboard").value), "",
                 "the text area is emptied once the word is committed");
    await game.page.close();
  });
}

// The same through Chromium's own input method path, which makes the composition's events
// itself: the word grows letter by letter, then is committed.
test("a word composed through the browser's input method types exactly once", async (t) => {
  const game = await session.open();
  let inputMethod;
  try {
    inputMethod = await game.page.createCDPSession();
  } catch {
    t.skip("only Chromium lets a test drive its input method");
    await game.page.close();
    return;
  }
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await game.page.evaluate(() => document.getElementById("keyboard").focus());
  for (const word of ["B", "Bo", "Bon", "Bo", "Bob"]) {
    await inputMethod.send("Input.imeSetComposition", { text: word, selectionStart: word.length, selectionEnd: word.length });
  }
  await inputMethod.send("Input.insertText", { text: "Bob" });
  await game.page.waitForFunction((row) => window.kazootron.waitingForKey &&
                                  window.kazootron.screen().text[9] === row, { timeout: 10000 }, nameRow("Bob"))
    .catch(() => {});
  assert.equal((await game.screen()).text[9], nameRow("Bob"));
  await game.page.close();
});
