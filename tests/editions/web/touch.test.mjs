// On a touch screen: the start screen asks for a tap, the first tap starts the game with its
// sound, a tap is a key at every key wait, and the phone's keyboard comes up only for the name
// and the colour.
import assert from "node:assert/strict";
import { test } from "node:test";

import { engineLacks } from "./support/engines.mjs";
import { showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";

const session = await sessionForThisFile();

const touchScreen = (page) => page.setViewport({ width: 800, height: 600, hasTouch: true, isMobile: true });

async function tapScreen(game) {
  const box = await (await game.page.$("#screen")).boundingBox();
  await game.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// Whether the phone's keyboard would be up: the text area focused, asking for text.
const keyboardUp = (game) => game.page.evaluate(() =>
  document.activeElement.id === "keyboard" && document.activeElement.inputMode !== "none");

const showsTurnPrompt = (screen) => screen.text[17].includes("Press any key to view results");

test("a tap starts the game with sound, answers every key wait, and the keyboard is up only to type",
     { skip: engineLacks("touchPoints") }, async () => {
  const game = await session.open({ prepare: touchScreen });
  assert.match((await game.screen()).text[12], /^ +Tap the screen to play +$/);
  await tapScreen(game);
  await game.page.waitForFunction(() => window.Module.page.sound.context?.state === "running",
                                  { timeout: 5000 });
  await game.waitForKeyWait(showsNamePrompt);
  await tapScreen(game);
  assert.equal(await keyboardUp(game), true, "the keyboard comes up for the name");
  await game.typeLine("Mo");
  await game.waitForKeyWait((screen) => screen.text.some((row) => row.includes("What colour is your bean? ")));
  assert.equal(await keyboardUp(game), true, "and stays up for the colour");
  await game.typeLine("red");
  await game.waitForKeyWait((screen) => screen.text[19].includes(" has "));
  assert.equal(await keyboardUp(game), false, "the keyboard goes once the answers are in");
  // Each tap is the key the screen asks for: to the arena, to the turn, to its result.
  await tapScreen(game);
  await game.waitForKeyWait(showsTurnPrompt);
  assert.equal(await keyboardUp(game), false, "a tap on a key wait brings up no keyboard");
  await tapScreen(game);
  const result = await game.waitForKeyWait((screen) => !showsTurnPrompt(screen));
  assert.ok(result.text[17].trim().length > 0, "the turn's result is on the message row");
  assert.equal(await keyboardUp(game), false);
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

test("a recording to watch asks for a tap too, and its watching bar is a finger's to use",
     { skip: engineLacks("touchPoints") }, async () => {
  const game = await session.open({
    prepare: async (page) => {
      await touchScreen(page);
      await page.setRequestInterception(true);
      page.on("request", (request) => (new URL(request.url()).pathname === "/recordings/empty.kzr"
        ? request.respond({ status: 200, contentType: "text/plain",
                            body: "kazootron-recording 1 game 1.0.0 terminal 80x25\n" })
        : request.continue()));
    },
    url: `${session.url}?replay=recordings/empty.kzr`,
  });
  assert.match((await game.screen()).text[12], /^ +Tap the screen to watch the recording +$/);
  await tapScreen(game);
  await game.page.waitForFunction(() => window.kazootron.watchState !== null);
  const small = await game.page.$$eval("#watching button, #watching input", (controls) => controls
    .map((control) => ({ name: control.id || control.textContent, height: control.getBoundingClientRect().height }))
    .filter(({ height }) => height < 44));
  assert.deepEqual(small, [], "every control of the watching bar is at least 44 CSS pixels high for a finger");
  await game.page.close();
});
