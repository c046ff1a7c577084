// A whole game as a player plays it: Bob, green, a key at every wait through the battle and
// its shows and the end screen, up to the next title's name prompt.
import assert from "node:assert/strict";

import { showsNamePrompt } from "./game_page.mjs";

export async function playAWholeGame(game) {
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await game.typeLine("Bob");
  await game.typeLine("green");
  let turnPrompts = 0;
  let sawHarrysTurn = false;
  for (;;) {
    const screen = await game.waitForKeyWait();
    if (turnPrompts > 0 && showsNamePrompt(screen)) {
      // The next game's title, its frame and tune done, the name prompt empty.
      assert.equal(screen.text[9].slice(30).trim(), "██");
      break;
    }
    if (screen.text[17].includes("It is now")) {
      ++turnPrompts;
      sawHarrysTurn ||= screen.text[17].includes("Spleen");
    }
    assert.ok(turnPrompts < 200, "the battle ends");
    await game.press("Space");
  }
  assert.ok(turnPrompts >= 2, `both sides had a turn (${turnPrompts} turn prompts)`);
  assert.ok(sawHarrysTurn, "Harry had a turn");
  const state = await game.state();
  assert.equal(state.ended, false);
  assert.equal(state.failure, null);
  assert.deepEqual(game.pageErrors, []);
}
