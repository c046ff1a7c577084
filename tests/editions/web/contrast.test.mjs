// Every text of the page reads against what is behind it at a contrast of 4.5:1 or more, the
// disabled button, the link and the file picker's button included.
import assert from "node:assert/strict";
import { test } from "node:test";

import { sessionForThisFile } from "./support/game_page.mjs";

const session = await sessionForThisFile();

test("every text of the page has a contrast of 4.5:1 or more", async () => {
  const game = await session.open();
  const texts = await game.page.evaluate(() => {
    const rgb = (colour) => colour.match(/[\d.]+/g).map(Number);
    // The colour behind an element: the first of it and its ancestors that is not see-through.
    const behind = (element) => {
      for (let at = element; at; at = at.parentElement) {
        const [r, g, b, a = 1] = rgb(getComputedStyle(at).backgroundColor);
        if (a > 0) return [r, g, b];
      }
      return [255, 255, 255];
    };
    const found = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      if (!node.textContent.trim() || !element.checkVisibility() || element.closest("noscript")) continue;
      const style = getComputedStyle(element);
      if (style.opacity === "0") continue;
      found.push({ text: node.textContent.trim().slice(0, 40), colour: rgb(style.color), background: behind(element) });
    }
    // The file picker's own button, which is no text node of the page.
    const picker = document.getElementById("replay-file");
    const button = getComputedStyle(picker, "::file-selector-button");
    found.push({ text: "the file picker's button", colour: rgb(button.color), background: rgb(button.backgroundColor) });
    return found;
  });
  const luminance = ([r, g, b]) => {
    const linear = (value) => {
      const c = value / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const contrast = (a, b) => {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };
  assert.ok(texts.length >= 8, `${texts.length} texts found`);
  const poor = texts.filter(({ colour, background }) => contrast(colour, background) < 4.5)
    .map(({ text, colour, background }) => `"${text}": ${contrast(colour, background).toFixed(2)}:1`);
  assert.deepEqual(poor, []);
  await game.page.close();
});
