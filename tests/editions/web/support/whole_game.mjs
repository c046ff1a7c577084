// A whole game as a player plays it: Bob, green, a key at every wait through the battle and
// its shows and the end screen, up to the next title's name prompt. Share is offered from the
// end screen on, and not before.
import assert from "node:assert/strict";

import { showsNamePrompt } from "./game_page.mjs";

export async function playAWholeGame(game) {
  // The end screen waits for no key: whether Share is offered there is looked at every frame.
  await game.page.evaluate(() => {
    window.sharedAtTheEndScreen = null;
    const look = () => {
      if (/Y {2}O {2}U/.test(window.kazootron.screen().text[11])) {
        window.sharedAtTheEndScreen ??= !document.getElementById("share").disabled;
      }
      if (window.sharedAtTheEndScreen === null) requestAnimationFrame(look);
    };
    look();
  });
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await game.typeLine("Bob");
  await game.typeLine("green");
  let turnPrompts = 0;
  let sawHarrysTurn = false;
  const shareOffered = () => game.page.evaluate(() => !document.getElementById("share").disabled);
  for (;;) {
    const screen = await game.waitForKeyWait();
    if (turnPrompts > 0 && showsNamePrompt(screen)) {
      // The next game's title, its frame and tune done, the name prompt empty.
      assert.equal(screen.text[9].slice(30).trim(), "██");
      assert.ok(await shareOffered(), "Share is offered at the next title");
      break;
    }
    if (screen.text[17].includes("It is now")) {
      ++turnPrompts;
      sawHarrysTurn ||= screen.text[17].includes("Spleen");
      assert.equal(await shareOffered(), false, "Share is offered before the battle is decided");
    }
    assert.ok(turnPrompts < 200, "the battle ends");
    await game.press("Space");
  }
  assert.ok(turnPrompts >= 2, `both sides had a turn (${turnPrompts} turn prompts)`);
  assert.ok(sawHarrysTurn, "Harry had a turn");
  assert.equal(await game.page.evaluate(() => window.sharedAtTheEndScreen), true, "Share is offered on the end screen");
  const state = await game.state();
  assert.equal(state.ended, false);
  assert.equal(state.failure, null);
  assert.deepEqual(game.pageErrors, []);
}
