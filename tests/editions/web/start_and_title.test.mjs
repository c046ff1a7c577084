// The start screen, then the title drawn cell by cell in its colours, the same as the terminal
// edition's; the canvas in the exact text-mode palette with seamless block elements.
import assert from "node:assert/strict";
import { test } from "node:test";

import { differences, expectedScreen, showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";

let game;
const session = await sessionForThisFile({}, async (started) => {
  game = await started.open();
});

test("the start screen asks for a key or a click and holds the game back", async () => {
  const screen = await game.screen();
  assert.equal(screen.text.length, 25);
  for (let row = 0; row < 25; ++row) {
    assert.equal([...screen.text[row]].length, 80, `row ${row + 1} is 80 characters`);
    const expected = row === 12 ? `${" ".repeat(25)}Press any key or click to play${" ".repeat(25)}` : " ".repeat(80);
    assert.equal(screen.text[row], expected, `row ${row + 1}`);
    for (let column = 0; column < 80; ++column) {
      const lit = row === 12 && column >= 25 && column < 55;
      assert.equal(screen.foreground[row][column], lit ? 15 : 7, `foreground at ${row + 1},${column + 1}`);
      assert.equal(screen.background[row][column], 0, `background at ${row + 1},${column + 1}`);
    }
  }
  // Nothing of the game has happened: it starts only on a key or a click.
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.deepEqual((await game.screen()).text, screen.text);
  assert.equal((await game.state()).ended, false);
  assert.equal(screen.cursor.visible, false, "no caret on the start screen");
});

test("a key starts the title, which matches the terminal edition's cell by cell", async () => {
  await game.press("Space");
  const shown = await game.waitForKeyWait(showsNamePrompt);
  const expected = expectedScreen("title");
  assert.deepEqual(differences(shown, expected), []);
  assert.deepEqual(shown.cursor, expected.cursor);
  assert.equal(shown.cursor.visible, true, "the caret shows while the name is typed");
  // The underline caret, as the text mode draws it: the last two scan lines of the cell under
  // it, here in the prompt's bright white, the colour the name will be typed in.
  const caret = await game.page.evaluate(({ row, column }) => {
    const draw = document.getElementById("screen").getContext("2d");
    const x = (column - 1) * 8;
    const y = (row - 1) * 16;
    const rgb = (dy) => Array.from(draw.getImageData(x + 3, y + dy, 1, 1).data.subarray(0, 3));
    return { underline: rgb(15), above: rgb(8), palette: window.kazootron.palette };
  }, shown.cursor);
  assert.deepEqual(caret.underline, caret.palette.slice(15 * 3, 16 * 3), "the caret's scan lines");
  assert.deepEqual(caret.above, [0, 0, 0], "the rest of the cell stays blank");
  assert.deepEqual(game.pageErrors, []);
});

test("a typed character redraws only the cells it changes", async () => {
  const before = await game.page.evaluate(() => window.kazootron.cellsDrawn);
  await game.page.keyboard.type("B");
  await game.page.waitForFunction(() => window.kazootron.screen().text[9].includes("name? B"));
  await game.waitForKeyWait();
  const drawn = (await game.page.evaluate(() => window.kazootron.cellsDrawn)) - before;
  // The letter's cell, and the caret leaving it for the next.
  assert.ok(drawn >= 2 && drawn <= 4, `${drawn} cells drawn for one typed character`);
  await game.press("Backspace");
  await game.page.waitForFunction(() => !window.kazootron.screen().text[9].includes("name? B"));
});

test("the canvas shows the text-mode palette exactly and the bars without a seam", async () => {
  const pixels = await game.page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const at = (x, y) => Array.from(data.subarray((y * canvas.width + x) * 4, (y * canvas.width + x) * 4 + 3));
    const distinctInRect = (x0, y0, width, height) => {
      const seen = new Set();
      for (let y = y0; y < y0 + height; ++y) for (let x = x0; x < x0 + width; ++x) seen.add(at(x, y).join(","));
      return [...seen];
    };
    return {
      size: [canvas.width, canvas.height],
      palette: window.kazootron.palette,
      // Row 1 is a full bar of █ in magenta: every pixel of it, cell edges included.
      topBar: distinctInRect(0, 0, 640, 16),
      // Rows 2 to 4 have two-cell bars at each side, and black between them.
      leftBars: distinctInRect(0, 16, 16, 48),
      inside: distinctInRect(16 + 8, 16, 560, 16),
      scale: canvas.getBoundingClientRect().width * window.devicePixelRatio / canvas.width,
    };
  });
  assert.deepEqual(pixels.size, [640, 400]);
  assert.deepEqual(pixels.palette, [0, 0, 0, 0, 0, 170, 0, 170, 0, 0, 170, 170, 170, 0, 0, 170, 0, 170,
    170, 85, 0, 170, 170, 170, 85, 85, 85, 85, 85, 255, 85, 255, 85, 85, 255, 255, 255, 85, 85,
    255, 85, 255, 255, 255, 85, 255, 255, 255]);
  assert.deepEqual(pixels.topBar, ["170,0,170"]);
  assert.deepEqual(pixels.leftBars, ["170,0,170"]);
  assert.deepEqual(pixels.inside, ["0,0,0"]);
  assert.equal(pixels.scale, Math.round(pixels.scale), "the screen is scaled by a whole number");
});

// The page's repeating timers as it sets them, and after each tick of one the two cells' pixels:
// the blink's rate as the page asks for it, and what each of its ticks shows, whatever a busy
// machine does to when the ticks come.
const watchTimers = (page) => page.evaluateOnNewDocument(() => {
  window.timerTicks = [];
  const setRepeating = window.setInterval.bind(window);
  window.setInterval = (callback, delay = 0, ...rest) => {
    const timer = { delay, shown: [] };
    window.timerTicks.push(timer);
    return setRepeating((...args) => {
      callback(...args);
      const draw = document.getElementById("screen").getContext("2d");
      timer.shown.push({ blinking: draw.getImageData(4, 8, 1, 1).data[0], steady: draw.getImageData(12, 8, 1, 1).data[0] });
    }, delay, ...rest);
  };
});

test("blinking colours blink at the text mode's rate, and steady ones stay", async () => {
  const page = (await session.open({ prepare: watchTimers })).page;
  const timersBefore = await page.evaluate(() => window.timerTicks.length);
  await page.evaluate(() => {
    // Cell 1 blinking red (20, red with the blink bit), cell 2 steady red, both full blocks,
    // packed as the game packs them.
    const { place, code, foreground } = window.kazootron.cellLayout;
    const pack = (index, glyph, colour) => (index << place.shift) | (glyph << code.shift) | (colour << foreground.shift);
    window.Module.page.drawCells(new Uint32Array([pack(0, 219, 20), pack(1, 219, 4)]));
  });
  const blink = await (await page.waitForFunction((before) => {
    const started = window.timerTicks.slice(before);
    return started.length === 1 && started[0].shown.length >= 5 ? started[0] : null;
  }, {}, timersBefore)).jsonValue();
  // Every 16 frames of the 70 Hz text mode: 228 ms on, 228 ms off.
  assert.ok(Math.abs(blink.delay - (16 / 70.086) * 1000) < 0.01, `a blink phase lasts ${blink.delay} ms`);
  assert.ok(blink.shown.every((shown) => shown.steady === 170), "the steady cell never blinks");
  assert.deepEqual(blink.shown.map((shown) => shown.blinking),
                   blink.shown.map((_, tick) => (tick % 2 === 0 ? 0 : 170)),
                   "the blinking cell goes black and red again at each tick");
  await page.close();
});

test("the sound button turns the sound off, and the page remembers it", async () => {
  const first = await session.open();
  const button = () => first.page.$eval("#sound", (element) => element.textContent);
  assert.equal(await button(), "Sound: on");
  await first.page.click("#sound");
  assert.equal(await button(), "Sound: off");
  assert.equal((await first.state()).waitingForKey, false, "the click on the button starts no game");
  assert.equal(await first.page.evaluate(() => window.kazootron.started), false);
  await first.page.close();

  const again = await session.open();
  assert.equal(await again.page.$eval("#sound", (element) => element.textContent), "Sound: off");
  await again.press("Enter");
  await again.page.waitForFunction(() => window.kazootron.started);
  assert.equal(await again.page.evaluate(() => window.Module.page.sound.context), null,
               "no audio output is opened with the sound off");
  await again.page.click("#sound");
  assert.equal(await again.page.evaluate(() => window.Module.page.sound.context !== null), true);
  await again.page.close();
});

test("a scroll moves the canvas as it stands, pixel for pixel as a full redraw", async () => {
  const page = (await session.open()).page;
  const result = await page.evaluate(() => {
    const layout = window.kazootron.cellLayout;
    const pack = (index, code, foreground, background) =>
      (index << layout.place.shift) | (code << layout.code.shift) |
      (foreground << layout.foreground.shift) | (background << layout.background.shift);
    const all = [];
    for (let index = 0; index < 2000; ++index) {
      all.push(pack(index, 176 + (index % 48), (index % 31) + 1, index % 8));
    }
    const page = window.Module.page;
    page.drawCells(new Uint32Array(all));
    page.scrollTextArea(3);
    // The rows brought in, as the game's back end sends them after a scroll.
    const broughtIn = [];
    for (let index = 21 * 80; index < 24 * 80; ++index) broughtIn.push(pack(index, 65 + (index % 26), 14, 1));
    page.drawCells(new Uint32Array(broughtIn));
    const canvas = document.getElementById("screen");
    const draw = canvas.getContext("2d");
    const scrolled = draw.getImageData(0, 0, 640, 400).data;
    const view = window.kazootron.screen();
    // Every cell drawn afresh from what the view says it holds.
    const again = [];
    for (let index = 0; index < 2000; ++index) {
      const row = Math.floor(index / 80);
      const column = index % 80;
      again.push(pack(index, 0, view.foreground[row][column], view.background[row][column]));
    }
    // The codes come back from the view's glyphs through the cells it was drawn from.
    const codeAt = (index) => (index < 21 * 80 ? 176 + ((index + 240) % 48) : index < 24 * 80 ? 65 + (index % 26) : 176 + (index % 48));
    page.drawCells(new Uint32Array(again.map((cell, index) => cell | (codeAt(index) << layout.code.shift))));
    const redrawn = draw.getImageData(0, 0, 640, 400).data;
    let differing = 0;
    for (let i = 0; i < scrolled.length; ++i) if (scrolled[i] !== redrawn[i]) ++differing;
    return { differing, row1: view.foreground[0].slice(0, 3), row25: view.foreground[24].slice(0, 3) };
  });
  assert.equal(result.differing, 0, "the scrolled canvas is the same as one drawn afresh");
  assert.deepEqual(result.row1, [(240 % 31) + 1, (241 % 31) + 1, (242 % 31) + 1], "row 4 moved up to row 1");
  assert.deepEqual(result.row25, [(1920 % 31) + 1, (1921 % 31) + 1, (1922 % 31) + 1], "row 25 stays");
  await page.close();
});
