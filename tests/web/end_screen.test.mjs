// A whole game's end screen writes its slogan over itself in a new colour every clock tick; with
// "reduce flashing" on, the screen model still takes every pass at the game's pace while the
// canvas changes calmly. A file of its own: a whole game takes a while in every engine.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { mostChangesInASecond, openReducingFlashes } from "./support/flashes.mjs";
import { kWholeGameClockTimes } from "./support/faster_clock.mjs";
import { requirePrerequisites, startSession } from "./support/game_page.mjs";

await requirePrerequisites();
let session;
before(async () => { session = await startSession(); });
after(() => session.close());

// Watches row 12 from the first frame on: when the model or the canvas changes it while the
// end screen's slogan is there, on the page's clock. The model as each batch of cells comes
// from the game (every pass, however fast the clock), the canvas then and at every frame (what
// the flash limiter lets through later).
function watchTheSlogan(page) {
  return page.evaluateOnNewDocument(() => {
    window.sloganChanges = { model: [], canvas: [] };
    let lastModel = null;
    let lastCanvas = null;
    const look = () => {
      if (!window.kazootron || !window.kazootron.started) return;
      const view = window.kazootron.screen();
      if (!/Y {2}O {2}U/.test(view.text[11])) return;
      const model = view.foreground[11].join();
      const canvas = document.getElementById("screen").getContext("2d").getImageData(0, 11 * 16, 640, 16).data.join();
      const now = performance.now();
      if (lastModel !== null && model !== lastModel) window.sloganChanges.model.push(now);
      if (lastCanvas !== null && canvas !== lastCanvas) window.sloganChanges.canvas.push(now);
      lastModel = model;
      lastCanvas = canvas;
    };
    const watch = () => {
      requestAnimationFrame(watch);
      const page = window.Module?.page;
      if (page && !page.drawCells.watched) {
        const draw = page.drawCells;
        page.drawCells = (cells) => {
          draw(cells);
          look();
        };
        page.drawCells.watched = true;
      }
      look();
    };
    requestAnimationFrame(watch);
  });
}

// On a clock eight times as fast, whose times these are.
test("a whole game's end screen flashes in the model at its pace, on the canvas calmly", async () => {
  const game = await openReducingFlashes(session, watchTheSlogan, { clockTimes: kWholeGameClockTimes });
  await game.press("Enter");
  await game.page.waitForFunction(() => window.kazootron.waitingForKey);
  await game.typeLine("Bob");
  await game.typeLine("green");
  // Keys until the end screen has come and gone and the next title asks for a name.
  for (;;) {
    const screen = await game.waitForKeyWait();
    if (screen.text[9].includes("name?") && (await game.page.evaluate(() => window.sloganChanges.model.length)) > 0) break;
    await game.press("Space");
  }
  const { model, canvas } = await game.page.evaluate(() => window.sloganChanges);
  // 101 passes a clock tick apart, most of them in a new colour.
  assert.ok(model.length >= 40, `the model took ${model.length} new colours`);
  assert.ok(model.at(-1) - model[0] > 4500, `the end screen lasted its ${(model.at(-1) - model[0]).toFixed(0)} ms`);
  assert.ok(mostChangesInASecond(model) > 10, "the game flashes as it always has");
  const most = mostChangesInASecond(canvas);
  assert.ok(most <= 3, `${most} changes of the canvas in a second`);
  assert.ok(canvas.length >= 5, `${canvas.length} changes of the canvas`);
  assert.equal((await game.state()).failure, null);
  await game.page.close();
});
