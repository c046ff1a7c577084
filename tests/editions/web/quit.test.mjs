// QUIT or EXIT as the name ends the game as in the terminal: the last picture stays, a line
// under the screen says so, and keys do nothing more.
import assert from "node:assert/strict";
import { test } from "node:test";

import { kNamePrompt, showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";

const session = await sessionForThisFile();

for (const name of ["QUIT", "exit"]) {
  test(`${name} as the name ends the game and leaves its last picture`, async () => {
    const game = await session.open();
    await game.press("Enter");
    await game.waitForKeyWait(showsNamePrompt);
    assert.equal(await game.page.evaluate(() => window.kazootron.ended), false);
    await game.typeLine(name);
    await game.page.waitForFunction(() => window.kazootron.ended === true, { timeout: 5000 });
    const last = await game.screen();
    assert.ok(last.text[9].startsWith(`██  What is your bean's name? ${name} `), last.text[9]);
    assert.equal(last.text[0], "█".repeat(80), "the title's frame stays");
    const state = await game.state();
    assert.equal(state.failure, null);
    assert.match(state.status, /game has ended.*[Rr]eload/);
    await game.page.keyboard.type("Bob");
    await game.press("Enter");
    assert.deepEqual((await game.screen()).text, last.text, "keys after the end change nothing");
    await game.page.close();
  });
}

// Only the game's own faults end it. A ResizeObserver loop is the browser's notice that layout
// work spilled into the next frame, raised as a window error on a slow machine; it is logged and
// the game plays on, the typed name kept.
test("a ResizeObserver loop at the name prompt leaves the game playing and the name typed so far", async () => {
  const game = await session.open({
    prepare: (page) => page.evaluateOnNewDocument(() => {
      window.warnings = [];
      const warn = console.warn.bind(console);
      console.warn = (...args) => {
        window.warnings.push(args.map(String).join(" "));
        warn(...args);
      };
    }),
  });
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await game.page.keyboard.type("Bo");
  await game.page.waitForFunction(() => window.kazootron.screen().text[9].includes("name? Bo"));
  // An observer that grows what it observes every time it is told, as no page should: the
  // browser gives up on it within the frame and says so with an error event.
  const raised = await game.page.evaluate(() => new Promise((resolve) => {
    const box = document.createElement("div");
    box.style.width = "1px";
    document.body.append(box);
    const observer = new ResizeObserver(() => { box.style.width = `${box.offsetWidth + 1}px`; });
    window.addEventListener("error", function caught(event) {
      if (!/ResizeObserver/.test(event.message)) return;
      window.removeEventListener("error", caught);
      observer.disconnect();
      box.remove();
      resolve(event.message);
    });
    observer.observe(box);
  }));
  assert.match(raised, /ResizeObserver loop/);
  await game.typeLine("b");
  const shown = await game.waitForKeyWait((screen) => screen.text[10].includes("What colour"));
  const state = await game.state();
  assert.equal(state.failure, null, `the game stopped: ${state.status}`);
  assert.equal(state.ended, false);
  assert.ok(shown.text[9].startsWith(`██  ${kNamePrompt}Bob `), `the name typed is kept: ${shown.text[9]}`);
  assert.ok((await game.page.evaluate(() => window.warnings)).some((line) => /ResizeObserver loop/.test(line)),
            "the notice is logged as a warning");
  await game.page.close();
});

// The game's own failure ends it with one sentence under the screen, whether its message
// brings a full stop (the game's own lines do) or not (an exception's).
const kOwnFaults = [
  { what: "an exception in the page's own code", fault: () => setTimeout(() => window.Module.page.drawCells(null)) },
  { what: "the game's failure line", fault: () => window.Module.page.gameFailed("Illegal function call.") },
  // Thrown inside the game's own call to the page, as it draws the next typed letter.
  { what: "an exception in the page's drawing as the game draws", fault: () => {
    window.Module.page.drawCells = () => { throw new Error("the screen broke"); };
  }, then: (game) => game.page.keyboard.type("B") },
];
for (const { what, fault, then } of kOwnFaults) {
  test(`${what} stops the game with one clear sentence`, async () => {
    const game = await session.open();
    await game.press("Enter");
    await game.waitForKeyWait(showsNamePrompt);
    await game.page.evaluate(fault);
    if (then) await then(game);
    await game.page.waitForFunction(() => window.kazootron.failure !== null);
    const state = await game.state();
    assert.equal(state.ended, true);
    assert.match(state.status, /^The game stopped: .+ Reload the page to start a new one\.$/);
    assert.doesNotMatch(state.status, /\.\./, "one full stop ends the message");
    await game.page.close();
  });
}
