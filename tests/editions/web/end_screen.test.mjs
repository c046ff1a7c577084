// A whole game's end screen writes its slogan over itself in a new colour every clock tick; with
// "reduce flashing" on, the screen model still takes every pass at the game's pace while the
// canvas changes calmly. A file of its own: a whole game takes a while in every engine.
import assert from "node:assert/strict";
import { test } from "node:test";

import { mostChangesInASecond, openReducingFlashes } from "./support/flashes.mjs";
import { kEngine, sessionForThisFile } from "./support/game_page.mjs";

const session = await sessionForThisFile();

// Watches row 12 from the first frame on: when the model or the canvas changes it while the
// end screen's slogan is there, on the page's clock. The model as each batch of cells comes
// from the game (every pass, however fast the clock), the canvas at every frame (a change the
// flash limiter lets through comes a frame or more after the last).
function watchTheSlogan(page) {
  return page.evaluateOnNewDocument(() => {
    window.sloganChanges = { model: [], canvas: [] };
    let lastModel = null;
    let lastCanvas = null;
    const look = (withCanvas) => {
      if (!window.kazootron || !window.kazootron.started) return;
      const view = window.kazootron.screen();
      if (!/Y {2}O {2}U/.test(view.text[11])) return;
      const now = performance.now();
      const model = view.foreground[11].join();
      if (lastModel !== null && model !== lastModel) window.sloganChanges.model.push(now);
      lastModel = model;
      if (!withCanvas) return;
      const canvas = document.getElementById("screen").getContext("2d").getImageData(0, 11 * 16, 640, 16).data.join();
      if (lastCanvas !== null && canvas !== lastCanvas) window.sloganChanges.canvas.push(now);
      lastCanvas = canvas;
    };
    const watch = () => {
      requestAnimationFrame(watch);
      const page = window.Module?.page;
      if (page && !page.drawCells.watched) {
        const draw = page.drawCells;
        page.drawCells = (cells) => {
          draw(cells);
          look(false);
        };
        page.drawCells.watched = true;
      }
      look(true);
    };
    requestAnimationFrame(watch);
  });
}

// The game's clock tick, 1/18.2 s.
const kTickMs = 1000 / 18.2;

// On a clock four times as fast, whose times these are: a tick still longer than a frame. Not
// in WebKit, whose page takes most of a sped-up tick to draw a pass on a busy machine.
const kClockTimes = kEngine.name === "webkit" ? 1 : 4;

test("a whole game's end screen flashes in the model at its pace, on the canvas calmly", async () => {
  const game = await openReducingFlashes(session, watchTheSlogan, { clockTimes: kClockTimes });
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
  // 101 passes a clock tick apart, most of them in a new colour: most changes come a tick
  // after the one before (a pass late now and then on a busy machine moves no other).
  assert.ok(model.length >= 40, `the model took ${model.length} new colours`);
  assert.ok(model.at(-1) - model[0] > 4500, `the end screen lasted its ${(model.at(-1) - model[0]).toFixed(0)} ms`);
  const gaps = model.slice(1).map((at, index) => at - model[index]).sort((a, b) => a - b);
  const typical = gaps[Math.floor(gaps.length / 2)];
  assert.ok(typical < 2 * kTickMs, `the game flashes as it always has: a change every ${typical.toFixed(1)} ms`);
  const most = mostChangesInASecond(canvas);
  assert.ok(most <= 3, `${most} changes of the canvas in a second`);
  assert.ok(canvas.length >= 5, `${canvas.length} changes of the canvas`);
  assert.equal((await game.state()).failure, null);
  await game.page.close();
});
