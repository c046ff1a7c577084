// The screen fits every window it is shown in, phones to large desktops: wholly in view with
// the controls under it, on whole device pixels, and crisp. A whole-number scale shows every
// device pixel in its text-mode pixel's exact palette colour; the sharp scaling blends only the
// device pixels on an edge between two text-mode pixels. Read back from screenshots, which
// show what the player sees.
import assert from "node:assert/strict";
import { after, before, test as nodeTest } from "node:test";

import { engineLacks, requirePrerequisites, showsNamePrompt, startSession } from "./support/game_page.mjs";
import { decodePng } from "./support/png.mjs";
import { partOf } from "./support/parts.mjs";

await requirePrerequisites();
// Run in parts, each a CTest entry of its own (see tests/web/CMakeLists.txt).
const test = partOf(nodeTest);
let session;
let game;
before(async () => {
  session = await startSession();
  game = await session.open();
  // The title: its magenta frame runs along the screen's top and sides, where a canvas off
  // whole device pixels would blend with the page.
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
});
after(() => session.close());

const kWindows = [
  { width: 390, height: 844, ratio: 1 },
  { width: 390, height: 844, ratio: 2 },
  { width: 390, height: 844, ratio: 3 },
  // The phone turned on its side.
  { width: 844, height: 390, ratio: 3 },
  { width: 800, height: 600, ratio: 1 },
  { width: 1280, height: 800, ratio: 1, leastWidthShare: 0.6 },
  { width: 1366, height: 768, ratio: 1.25 },
  // A desktop zoomed to 110 %: the room starts on no whole device pixel.
  { width: 1280, height: 720, ratio: 1.1 },
  { width: 1920, height: 1080, ratio: 1 },
  { width: 1280, height: 800, ratio: 1, shape: "monitor" },
  { width: 390, height: 844, ratio: 3, shape: "monitor" },
];

async function setShape(shape) {
  const current = await game.page.evaluate(() => window.kazootron.screenFit().shape);
  if (current !== shape) await game.page.click("#shape");
}

async function showIn({ width, height, ratio, shape = "wide" }) {
  // The browser's emulated pixel ratio tells the page nothing by itself; a resize with it does,
  // as a window moved to another display does.
  await game.page.setViewport({ width: width + 1, height, deviceScaleFactor: ratio });
  await game.page.setViewport({ width, height, deviceScaleFactor: ratio });
  await setShape(shape);
  // The fit follows the window and its pixel ratio, the scaled copy the fit a frame later.
  await game.page.waitForFunction(() => {
    const fit = window.kazootron.screenFit();
    const room = document.getElementById("frame").getBoundingClientRect();
    return fit.ratio === window.devicePixelRatio && fit.room.width === room.width && fit.room.height === room.height;
  });
  await game.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return game.page.evaluate(() => {
    const readPixels = (data) => {
      let text = "";
      for (let at = 0; at < data.length; at += 0x8000) text += String.fromCharCode(...data.subarray(at, at + 0x8000));
      return btoa(text);
    };
    const fit = window.kazootron.screenFit();
    const shown = document.getElementById(fit.scaling === "whole" ? "screen" : "screen-scaled");
    const box = shown.getBoundingClientRect();
    const controls = document.getElementById("controls").getBoundingClientRect();
    const canvas = document.getElementById("screen");
    return {
      fit,
      ratio: window.devicePixelRatio,
      window: { width: window.innerWidth, height: window.innerHeight },
      box: { left: box.left, top: box.top, right: box.right, bottom: box.bottom },
      controlsBottom: controls.bottom,
      scrollWidth: document.documentElement.scrollWidth,
      scrollX: window.scrollX,
      // As one string: a million numbers, each a value of its own, take Firefox's WebDriver
      // BiDi seconds to hand over.
      source: readPixels(canvas.getContext("2d").getImageData(0, 0, 640, 400).data),
      palette: window.kazootron.palette,
    };
  }).then((shown) => ({ ...shown, source: Buffer.from(shown.source, "base64") }));
}

function nearWhole(value) {
  return Math.abs(value - Math.round(value)) < 0.02;
}

// Of a device pixel, for rounding in the browser's scaling.
const kSlack = 0.05;

// What the screenshot shows where the canvas is, against the canvas's own 640x400 pixels.
function checkPixels(shot, shown, deviceBox) {
  const { left, top, width, height } = deviceBox;
  const source = (u, v) => {
    const at = (Math.min(399, v) * 640 + Math.min(639, u)) * 4;
    return [shown.source[at], shown.source[at + 1], shown.source[at + 2]];
  };
  const colours = new Set();
  for (let i = 0; i < 16; ++i) colours.add(shown.palette.slice(i * 3, i * 3 + 3).join(","));
  const faults = [];
  let blended = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const at = ((top + y) * shot.width + left + x) * 4;
      const pixel = [shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]];
      // The text-mode pixels under this device pixel. Scaled up by a whole number first, and
      // only then smoothly down, nothing further off blends into it; a smooth scaling straight
      // from the text-mode pixels would blend in up to half of one on each side.
      const u0 = Math.max(0, Math.floor(((x - kSlack) * 640) / width));
      const u1 = Math.min(639, Math.floor(((x + 1 + kSlack) * 640) / width));
      const v0 = Math.max(0, Math.floor(((y - kSlack) * 400) / height));
      const v1 = Math.min(399, Math.floor(((y + 1 + kSlack) * 400) / height));
      const low = [255, 255, 255];
      const high = [0, 0, 0];
      for (let v = v0; v <= v1; ++v) {
        for (let u = u0; u <= u1; ++u) {
          const colour = source(u, v);
          for (let c = 0; c < 3; ++c) {
            low[c] = Math.min(low[c], colour[c]);
            high[c] = Math.max(high[c], colour[c]);
          }
        }
      }
      const uniform = low.every((value, c) => value === high[c]);
      const inRange = pixel.every((value, c) => value >= low[c] - 1 && value <= high[c] + 1);
      const exact = colours.has(pixel.join(","));
      if (!exact) ++blended;
      if ((uniform && !pixel.every((value, c) => value === low[c])) || !inRange) {
        if (faults.length < 5) faults.push(`device pixel ${x},${y} is ${pixel} where ${low}..${high} was drawn`);
      }
      if (shown.fit.scaling === "whole" && !exact) {
        if (faults.length < 5) faults.push(`device pixel ${x},${y} is ${pixel}, not a palette colour`);
      }
    }
  }
  return { faults, blendedShare: blended / (width * height) };
}

for (const window of kWindows) {
  const name = `${window.width}x${window.height} at ratio ${window.ratio}${window.shape ? `, ${window.shape} shape` : ""}`;
  test(`the screen fits ${name}`, { skip: window.ratio !== 1 && engineLacks("deviceScale") }, async () => {
    const shown = await showIn(window);
    const { ratio, box } = shown;
    const device = {
      left: box.left * ratio, top: box.top * ratio,
      width: (box.right - box.left) * ratio, height: (box.bottom - box.top) * ratio,
    };
    for (const [side, value] of Object.entries(device)) {
      assert.ok(nearWhole(value), `the canvas's ${side} is on a whole device pixel (${value})`);
    }
    const deviceBox = Object.fromEntries(Object.entries(device).map(([side, value]) => [side, Math.round(value)]));
    assert.ok(box.left >= 0 && box.top >= 0, `the canvas starts inside the window (${box.left}, ${box.top})`);
    assert.ok(box.right <= shown.window.width && box.bottom <= shown.window.height,
              `the canvas ends inside the ${shown.window.width}x${shown.window.height} window (${box.right}, ${box.bottom})`);
    assert.ok(shown.scrollWidth <= shown.window.width, `nothing is wider than the window (${shown.scrollWidth})`);
    assert.ok(shown.controlsBottom <= shown.window.height, "the controls are in view under the screen");
    const shape = window.shape === "monitor" ? 3 / 4 : 400 / 640;
    assert.ok(Math.abs(device.height / device.width - shape) < 0.01,
              `the screen keeps its shape (${device.width}x${device.height})`);
    if (window.leastWidthShare) {
      assert.ok(box.right - box.left >= window.leastWidthShare * shown.window.width,
                `the screen covers ${(box.right - box.left) / shown.window.width} of the window's width`);
    }
    const shot = decodePng(await game.page.screenshot({ type: "png" }));
    assert.ok(Math.abs(shot.width - shown.window.width * ratio) < 1, `the screenshot is in device pixels (${shot.width})`);
    const { faults, blendedShare } = checkPixels(shot, shown, deviceBox);
    assert.deepEqual(faults, [], `${shown.fit.scaling} scaling`);
    if (shown.fit.scaling === "sharp") {
      // Blending on edges only: most of the screen is black or a colour, in whole.
      assert.ok(blendedShare < 0.2, `${(blendedShare * 100).toFixed(1)} % of the device pixels are blended`);
    }
  });
}

test("a 4:3 shape is kept for the next visit", async () => {
  const other = await session.open();
  assert.equal(await other.page.evaluate(() => window.kazootron.screenFit().shape),
               await game.page.evaluate(() => window.kazootron.screenFit().shape));
  await other.page.close();
});
