// Every character the game can write shows on the canvas: each code 1 to 254 but the space
// lights pixels in its cell, the picture characters of the control codes (• and ♫ among them)
// and the block elements too, and the blanks 0, 32 and 255 light none.
import assert from "node:assert/strict";
import { test } from "node:test";

import { sessionForThisFile } from "./support/game_page.mjs";

const session = await sessionForThisFile();

test("every code but the blanks lights pixels in its cell", async () => {
  const game = await session.open();
  const lit = await game.page.evaluate(() => {
    // Codes 0 to 255 in rows 1 to 4, 64 a row, bright white on black.
    const cells = [];
    for (let code = 0; code < 256; ++code) {
      const index = Math.floor(code / 64) * 80 + (code % 64);
      cells.push(index | (code << 11) | (15 << 19));
    }
    window.Module.page.drawCells(new Uint32Array(cells));
    const draw = document.getElementById("screen").getContext("2d");
    const litPixels = [];
    for (let code = 0; code < 256; ++code) {
      const data = draw.getImageData((code % 64) * 8, Math.floor(code / 64) * 16, 8, 16).data;
      let count = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] !== 0) ++count;
      litPixels.push(count);
    }
    return { litPixels, text: window.kazootron.screen().text.slice(0, 4).map((row) => row.slice(0, 64)).join("") };
  });
  const blank = [];
  for (let code = 1; code <= 254; ++code) {
    if (code !== 32 && lit.litPixels[code] === 0) blank.push(`${code} (${[...lit.text][code]})`);
  }
  assert.deepEqual(blank, [], "codes whose cell shows nothing");
  for (const code of [0, 32, 255]) assert.equal(lit.litPixels[code], 0, `code ${code} is blank`);
  // The full block fills its cell, the half blocks half of it.
  assert.equal(lit.litPixels[219], 128);
  for (const code of [220, 221, 222, 223]) assert.equal(lit.litPixels[code], 64, `code ${code}`);
  assert.equal([...lit.text][7], "•");
  assert.equal([...lit.text][14], "♫");
  await game.page.close();
});
