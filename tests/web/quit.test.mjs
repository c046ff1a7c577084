// QUIT or EXIT as the name ends the game as in the terminal: the last picture stays, a line
// under the screen says so, and keys do nothing more.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { requirePrerequisites, showsNamePrompt, startSession } from "./support/game_page.mjs";

await requirePrerequisites();
let session;
before(async () => { session = await startSession(); });
after(() => session.close());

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
