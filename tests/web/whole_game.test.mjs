// A whole game in the browser, at the game's own pace: creation, every turn of the battle with
// whatever shows it brings, the end screen, and the next game's name prompt.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { requirePrerequisites, showsNamePrompt, startSession } from "./support/game_page.mjs";

await requirePrerequisites();
let session;
before(async () => { session = await startSession(); });
after(() => session.close());

test("a whole game plays through to the next title's name prompt", { timeout: 280000 }, async () => {
  const game = await session.open();
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await game.typeLine("Bob");
  await game.typeLine("green");
  let turnPrompts = 0;
  let sawHarrysTurn = false;
  for (;;) {
    const screen = await game.waitForKeyWait(() => true, 60000);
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
});
