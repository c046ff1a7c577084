// The start screen, then the title drawn cell by cell in its colours, the same as the terminal
// edition's; the canvas in the exact text-mode palette with seamless block elements.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { differences, expectedScreen, requirePrerequisites, showsNamePrompt, startSession } from "./support/game_page.mjs";

await requirePrerequisites();
let session;
let game;
before(async () => {
  session = await startSession();
  game = await session.open();
});
after(() => session.close());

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
});

test("a key starts the title, which matches the terminal edition's cell by cell", async () => {
  await game.press("Space");
  const shown = await game.waitForKeyWait(showsNamePrompt);
  const expected = expectedScreen("title");
  assert.deepEqual(differences(shown, expected), []);
  assert.deepEqual({ row: shown.cursor.row, column: shown.cursor.column }, expected.cursor);
  assert.equal(typeof shown.cursor.visible, "boolean");
  assert.deepEqual(game.pageErrors, []);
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
