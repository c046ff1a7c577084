// The win and lose screens write their slogan over itself in a new colour every clock tick,
// some 18 flashes a second for 5.5 seconds. The start screen says so, and "reduce flashing"
// (on by default where the browser asks for reduced motion) lets at most 3 colour changes a
// second reach the canvas, while the screen model takes every pass as the game writes it.
import assert from "node:assert/strict";
import { test } from "node:test";

import { lessMotion, mostChangesInASecond, openReducingFlashes } from "./support/flashes.mjs";
import { kWholeGameClockTimes } from "./support/faster_clock.mjs";
// The page's own rule, from its sources: the release bundles it under a name of its own.
import { kShortestGapMs } from "../../../editions/web/page/flash-limiter.js";
import { engineLacks, sessionForThisFile } from "./support/game_page.mjs";

const session = await sessionForThisFile();

test("the start screen warns of the flashing until the game starts", async () => {
  const game = await session.open();
  const notice = () => game.page.$eval("#flash-notice", (element) =>
    ({ text: element.textContent, shown: element.checkVisibility() }));
  const before = await notice();
  assert.ok(before.shown, "the notice shows on the start screen");
  assert.match(before.text, /win and lose screens flash/);
  await game.press("Enter");
  await game.page.waitForFunction(() => window.kazootron.started);
  assert.equal((await notice()).shown, false, "the game's screen has the room once it starts");
  await game.page.close();
});

test("reduce flashing follows the browser's wish for less motion until the player chooses", { skip: engineLacks("mediaFeatures") }, async () => {
  for (const [prepare, expected] of [[undefined, "off"], [lessMotion, "on"]]) {
    const game = await session.open({ prepare });
    assert.equal(await game.page.$eval("#flashing", (element) => element.textContent), `Reduce flashing: ${expected}`);
    assert.equal(await game.page.evaluate(() => window.kazootron.reducingFlashes), expected === "on");
    await game.page.close();
  }
  const chooser = await session.open({ prepare: lessMotion });
  await chooser.page.click("#flashing");
  await chooser.page.close();
  const again = await session.open({ prepare: lessMotion });
  assert.equal(await again.page.$eval("#flashing", (element) => element.textContent), "Reduce flashing: off",
               "the player's choice is kept over the browser's");
  await again.page.evaluate(() => localStorage.removeItem("kazootron.reduceFlashing"));
  await again.page.close();
});

// The end screen's slogan, 101 passes a clock tick apart, each in colour k + 5 for a k of 0 to
// 10, through the page's drawing entry as the game's back end hands cells over. Returns when
// each frame of the canvas changed row 12, and the passes the model did not show exactly. The
// canvas is looked at after each pass and at every frame (for what the limiter lets through
// later), the times on the page's clock, which runs eight times as fast here.
async function flashSlogan(page) {
  return page.evaluate(async () => {
    const slogan = "        Y  O  U         W  I  N        B  E  A  N        C  H  A  M  P !";
    const draw = document.getElementById("screen").getContext("2d");
    const rowPixels = () => draw.getImageData(0, 11 * 16, 640, 16).data.join();
    const blank = [];
    for (let index = 0; index < 2000; ++index) blank.push(index | (32 << 11) | (7 << 19));
    window.Module.page.drawCells(new Uint32Array(blank));
    const changes = [];
    const inexact = [];
    const immediate = [];
    let last = rowPixels();
    let sampling = true;
    const sample = () => {
      const now = rowPixels();
      if (now !== last) changes.push(performance.now());
      last = now;
      if (sampling) requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);
    let seed = 7;
    const started = performance.now();
    for (let pass = 1; pass <= 101; ++pass) {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      const colour = (seed % 11) + 5;
      const cells = [];
      for (let column = 0; column < 80; ++column) {
        const code = column < slogan.length ? slogan.charCodeAt(column) : 32;
        cells.push((11 * 80 + column) | (code << 11) | (colour << 19));
      }
      // One look at the canvas a pass: it is read back from the browser's drawing each time.
      const before = last;
      window.Module.page.drawCells(new Uint32Array(cells));
      const view = window.kazootron.screen();
      if (view.text[11] !== slogan.padEnd(80) || view.foreground[11].some((shown) => shown !== colour)) inexact.push(pass);
      const after = rowPixels();
      immediate.push(after !== before);
      if (after !== last) changes.push(performance.now());
      last = after;
      await new Promise((resolve) => setTimeout(resolve, started + pass * 54.9 - performance.now()));
    }
    // What was held back comes once it may.
    await new Promise((resolve) => setTimeout(resolve, 600));
    sampling = false;
    const final = window.kazootron.screen().foreground[11][8];
    const letter = draw.getImageData(8 * 8, 11 * 16, 8, 16).data;
    const palette = window.kazootron.palette;
    let finalShown = false;
    for (let i = 0; i < letter.length; i += 4) {
      if (letter[i] === palette[final * 3] && letter[i + 1] === palette[final * 3 + 1] &&
          letter[i + 2] === palette[final * 3 + 2] && (letter[i] | letter[i + 1] | letter[i + 2]) !== 0) finalShown = true;
    }
    return { changes, inexact, immediate, finalShown };
  });
}

test("with reduce flashing off every pass reaches the canvas as it is drawn", async () => {
  const game = await session.open({ clockTimes: kWholeGameClockTimes });
  const shown = await flashSlogan(game.page);
  assert.deepEqual(shown.inexact, []);
  // A pass in the colour of the one before changes nothing; every other one shows at once.
  assert.ok(shown.immediate.filter(Boolean).length > 80, `${shown.immediate.filter(Boolean).length} passes shown at once`);
  // Each of them a change of the canvas, however fast the passes came.
  assert.ok(shown.changes.length >= shown.immediate.filter(Boolean).length,
            `the slogan flashes as the game draws it (${shown.changes.length} changes)`);
  assert.ok(shown.finalShown);
  await game.page.close();
});

test("with reduce flashing on, at most 3 colour changes a second reach the canvas", async () => {
  const game = await openReducingFlashes(session, undefined, { clockTimes: kWholeGameClockTimes });
  const shown = await flashSlogan(game.page);
  assert.deepEqual(shown.inexact, [], "the screen model takes every pass");
  const most = mostChangesInASecond(shown.changes);
  assert.ok(most <= 3, `${most} changes of the slogan's row in one second: ${shown.changes.map((t) => Math.round(t - shown.changes[0]))}`);
  assert.ok(shown.changes.length >= 8, `the slogan still changes colour now and then (${shown.changes.length} times)`);
  assert.ok(shown.finalShown, "the last colour is shown in the end");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

test("with reduce flashing on, a blinking colour blinks under 3 times a second", async () => {
  const game = await openReducingFlashes(session, undefined, { clockTimes: kWholeGameClockTimes });
  const toggles = await game.page.evaluate(async () => {
    window.Module.page.drawCells(new Uint32Array([0 | (219 << 11) | (20 << 19)]));
    const draw = document.getElementById("screen").getContext("2d");
    const times = [];
    let last = draw.getImageData(4, 8, 1, 1).data[0];
    const started = performance.now();
    while (performance.now() - started < 3000) {
      const now = draw.getImageData(4, 8, 1, 1).data[0];
      if (now !== last) times.push(performance.now());
      last = now;
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    return times;
  });
  assert.ok(toggles.length >= 2, `the cell still blinks (${toggles.length} changes in 3 s)`);
  assert.ok(mostChangesInASecond(toggles) <= 3, `${mostChangesInASecond(toggles)} changes in a second`);
  await game.page.close();
});

test("with reduce flashing on, a new glyph shows at once and a held colour stays held", async () => {
  const game = await openReducingFlashes(session, undefined, { clockTimes: kWholeGameClockTimes });
  const steps = await game.page.evaluate(async () => {
    const page = window.Module.page;
    const draw = document.getElementById("screen").getContext("2d");
    // The colours of the first cell's lit pixels: its glyph's colour, or none.
    const lit = () => {
      const data = draw.getImageData(0, 0, 8, 16).data;
      const seen = new Set();
      for (let i = 0; i < data.length; i += 4) if (data[i] | data[i + 1] | data[i + 2]) seen.add(`${data[i]},${data[i + 1]},${data[i + 2]}`);
      return [...seen].join(" ");
    };
    const glyph = (code) => {
      const data = draw.getImageData(0, 0, 8, 16).data;
      let count = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] | data[i + 1] | data[i + 2]) ++count;
      return `${code}:${count}`;
    };
    const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    const taken = {};
    page.drawCells(new Uint32Array([0 | (65 << 11) | (4 << 19)]));  // A in red
    taken.first = lit();
    await pause(50);
    page.drawCells(new Uint32Array([0 | (65 << 11) | (14 << 19)]));  // A in yellow: held back
    taken.held = lit();
    page.showCursor(1, 1, true, 15);  // the caret over it draws it again
    taken.underCaret = lit();
    page.showCursor(1, 1, false, 15);
    page.drawCells(new Uint32Array([0 | (219 << 11) | (14 << 19)]));  // a new glyph: at once
    taken.newGlyph = lit();
    taken.newGlyphPixels = glyph(219);
    return taken;
  });
  assert.deepEqual(steps, {
    first: "170,0,0",
    held: "170,0,0",
    underCaret: "170,0,0 255,255,255",
    newGlyph: "255,255,85",
    newGlyphPixels: "219:128",
  });
  await game.page.close();
});

// New text in a new colour is itself a change the eye takes in: a recolouring right after it,
// even one that comes before the limiter's first batch (a busy page, whose timers run late),
// waits as long as one after a batch would. The page's clock is held and stepped by the test,
// so the wait is measured exactly: not a moment sooner, and not later.
test("with reduce flashing on, a recolouring right after new text waits its turn", async () => {
  const game = await openReducingFlashes(session, undefined, { clockTimes: kWholeGameClockTimes });
  const shown = await game.page.evaluate(async (gapMs) => {
    const clock = window.kazootronTestClock;
    clock.hold();
    const page = window.Module.page;
    const draw = document.getElementById("screen").getContext("2d");
    const pixels = () => draw.getImageData(0, 0, 8 * 3, 16).data.join();
    const word = (colour) => new Uint32Array([72, 73, 33].map((code, column) => column | (code << 11) | (colour << 19)));
    page.drawCells(word(4));  // "HI!" in red, where the row was blank: shown at once
    const first = pixels();
    page.drawCells(word(14));  // at once in yellow: held back
    await clock.step(gapMs - 1);
    const early = pixels() !== first;
    await clock.step(1);
    const onTime = pixels() !== first;
    clock.release();
    return { early, onTime };
  }, kShortestGapMs);
  assert.deepEqual(shown, { early: false, onTime: true },
                   `the recolouring reaches the canvas ${kShortestGapMs} ms after the text, not before nor after`);
  await game.page.close();
});
