// The screen fits every window it is shown in, phones to large desktops: wholly in view with
// the controls under it or beside it, on whole device pixels, and crisp; a phone on its side
// gives it the whole height, a finger buttons it can hit, and the phone's keyboard never hides
// the prompt typed at. A whole-number scale shows every
// device pixel in its text-mode pixel's exact palette colour; the sharp scaling blends only the
// device pixels on an edge between two text-mode pixels. Read back from screenshots, which
// show what the player sees.
import assert from "node:assert/strict";
import { after, before, test as nodeTest } from "node:test";

import { engineLacks, GamePage, requirePrerequisites, showsNamePrompt, startSession } from "./support/game_page.mjs";
import { decodePng } from "./support/png.mjs";
import { partOf } from "./support/parts.mjs";

await requirePrerequisites();
// Run in parts, each a CTest entry of its own (see tests/editions/web/CMakeLists.txt).
const test = partOf(nodeTest);
let session;
let game;
before(async () => {
  session = await startSession({ screenshots: true });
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
  { width: 390, height: 844, ratio: 3, touch: true },
  // The phone turned on its side: the controls go beside the screen, which takes the height.
  { width: 844, height: 390, ratio: 3, leastHeightShare: 0.85 },
  { width: 844, height: 390, ratio: 3, touch: true, leastHeightShare: 0.85 },
  // With its keyboard up, in a browser that shrinks the page for it: the controls beside the
  // screen may be scrolled away, but not the screen.
  { width: 844, height: 170, ratio: 3, touch: true, keyboardUp: true },
  { width: 800, height: 600, ratio: 1 },
  { width: 1280, height: 800, ratio: 1, leastWidthShare: 0.6 },
  { width: 1366, height: 768, ratio: 1.25 },
  // A desktop zoomed to 110 %: the room starts on no whole device pixel.
  { width: 1280, height: 720, ratio: 1.1 },
  { width: 1920, height: 1080, ratio: 1 },
  { width: 1280, height: 800, ratio: 1, shape: "monitor" },
  { width: 390, height: 844, ratio: 3, shape: "monitor" },
];

async function setShape(page, shape) {
  const current = await page.evaluate(() => window.kazootron.screenFit().shape);
  if (current !== shape) await page.click("#shape");
}

// Puppeteer's touch screen is a coarse pointer to the page's styles as it is on a phone.
const kFingerTarget = 44;
const kTouchScreen = { hasTouch: true, isMobile: true };

// A page of its own on a touch screen, at the name prompt too: a page whose touch screen is
// turned on or off is loaded again.
let touchGame = null;
async function gameFor(touch) {
  if (!touch) return game;
  if (touchGame === null) {
    touchGame = await session.open({
      prepare: (page) => page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, ...kTouchScreen }),
    });
    await touchGame.press("Enter");
    await touchGame.waitForKeyWait(showsNamePrompt);
  }
  return touchGame;
}

async function showIn({ width, height, ratio, shape = "wide", touch = false }) {
  const { page } = await gameFor(touch);
  // Only the tab in front is laid out each frame.
  await page.bringToFront();
  // The browser's emulated pixel ratio tells the page nothing by itself; a resize with it does,
  // as a window moved to another display does.
  const screenOf = touch ? kTouchScreen : {};
  await page.setViewport({ width: width + 1, height, deviceScaleFactor: ratio, ...screenOf });
  await page.setViewport({ width, height, deviceScaleFactor: ratio, ...screenOf });
  await setShape(page, shape);
  // The fit follows the window and its pixel ratio, the scaled copy the fit a frame later.
  await page.waitForFunction(() => {
    const fit = window.kazootron.screenFit();
    const room = document.getElementById("frame").getBoundingClientRect();
    return fit.ratio === window.devicePixelRatio && fit.room.width === room.width && fit.room.height === room.height;
  });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return page.evaluate(() => {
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
    const buttons = [...document.querySelectorAll("main button, main input")]
      .filter((element) => element.checkVisibility())
      .map((element) => ({ name: element.id || element.textContent, height: element.getBoundingClientRect().height }));
    return {
      buttons,
      coarsePointer: matchMedia("(pointer: coarse)").matches,
      fit,
      ratio: window.devicePixelRatio,
      window: { width: window.innerWidth, height: window.innerHeight },
      box: { left: box.left, top: box.top, right: box.right, bottom: box.bottom },
      controls: { left: controls.left, top: controls.top, right: controls.right, bottom: controls.bottom },
      scrollWidth: document.documentElement.scrollWidth,
      scrollX: window.scrollX,
      // As one string: a million numbers, each a value of its own, take Firefox's WebDriver
      // BiDi seconds to hand over.
      source: readPixels(canvas.getContext("2d").getImageData(0, 0, 640, 400).data),
      palette: window.kazootron.palette,
    };
  }).then((shown) => ({ ...shown, page, source: Buffer.from(shown.source, "base64") }));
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
  const skip = (window.ratio !== 1 && engineLacks("deviceScale")) || (window.touch && engineLacks("touchPoints"));
  test(`the screen fits ${name}${window.touch ? " with touch" : ""}`, { skip }, async () => {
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
    const { controls } = shown;
    assert.ok((window.keyboardUp || controls.bottom <= shown.window.height) && controls.right <= shown.window.width,
              `the controls are in view (they end at ${controls.right}, ${controls.bottom})`);
    assert.ok(controls.top >= box.bottom || controls.left >= box.right,
              `the controls are under or beside the screen, not over it (${JSON.stringify(controls)})`);
    if (window.leastHeightShare) {
      assert.ok(box.bottom - box.top >= window.leastHeightShare * shown.window.height,
                `the screen is ${box.bottom - box.top} of the window's ${shown.window.height} CSS pixels high`);
    }
    if (window.touch) {
      assert.equal(shown.coarsePointer, true, "the touch screen is a coarse pointer");
      const small = shown.buttons.filter((button) => button.height < kFingerTarget);
      assert.deepEqual(small, [], `every button is at least ${kFingerTarget} CSS pixels high for a finger`);
    }
    const shape = window.shape === "monitor" ? 3 / 4 : 400 / 640;
    assert.ok(Math.abs(device.height / device.width - shape) < 0.01,
              `the screen keeps its shape (${device.width}x${device.height})`);
    if (window.leastWidthShare) {
      assert.ok(box.right - box.left >= window.leastWidthShare * shown.window.width,
                `the screen covers ${(box.right - box.left) / shown.window.width} of the window's width`);
    }
    const shot = decodePng(await shown.page.screenshot({ type: "png" }));
    assert.ok(Math.abs(shot.width - shown.window.width * ratio) < 1, `the screenshot is in device pixels (${shot.width})`);
    const { faults, blendedShare } = checkPixels(shot, shown, deviceBox);
    assert.deepEqual(faults, [], `${shown.fit.scaling} scaling`);
    if (shown.fit.scaling === "sharp") {
      // Blending on edges only: most of the screen is black or a colour, in whole.
      assert.ok(blendedShare < 0.2, `${(blendedShare * 100).toFixed(1)} % of the device pixels are blended`);
    }
  });
}

// Where the browser keeps the page's size as the phone's keyboard comes up (Safari's way) only
// the part in view shrinks: the page fits itself into that part, the prompt row in it.
test("the prompt row stays in view when the part of the page in view shrinks", async () => {
  const { width, height } = { width: 844, height: 390 };
  // The part in view, scrolled down the page a little as a browser does to the text typed.
  const inView = { top: 60, height: 150 };
  await showIn({ width, height, ratio: 1 });
  const row = await game.page.evaluate(async (part) => {
    const visual = window.visualViewport;
    Object.defineProperty(visual, "height", { configurable: true, get: () => part.height });
    Object.defineProperty(visual, "offsetTop", { configurable: true, get: () => part.top });
    visual.dispatchEvent(new Event("resize"));
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const fit = window.kazootron.screenFit();
    const shown = document.getElementById(fit.scaling === "whole" ? "screen" : "screen-scaled").getBoundingClientRect();
    const { cursor } = window.kazootron.screen();
    const rowHeight = shown.height / 25;
    const seen = { top: shown.top + (cursor.row - 1) * rowHeight, bottom: shown.top + cursor.row * rowHeight,
                   cursorShown: cursor.visible };
    delete visual.height;
    delete visual.offsetTop;
    visual.dispatchEvent(new Event("resize"));
    return seen;
  }, inView);
  assert.equal(row.cursorShown, true, "the name prompt's cursor is on the screen");
  assert.ok(row.top >= inView.top && row.bottom <= inView.top + inView.height,
            `the prompt row (${row.top} to ${row.bottom}) is in the part in view (${inView.top} to ${inView.top + inView.height})`);
  // And the page back as it was once the keyboard has gone.
  await game.page.waitForFunction((windowHeight) => window.kazootron.screenFit().room.height > windowHeight / 2,
                                  {}, height);
});

// A phone's keyboard up at the name prompt, in a browser that shrinks the page for it (the
// page's interactive-widget=resizes-content): the controls step aside and the screen keeps its
// width upright, takes the height left on its side, and shows the prompt row; with the keyboard
// put away the controls are back in view.
const kPhoneKeyboards = [
  { held: "upright", window: { width: 390, height: 844 }, left: { width: 390, height: 464 },
    leastWidth: 300 },
  { held: "on its side", window: { width: 844, height: 390 }, left: { width: 844, height: 170 },
    leastHeight: 160 },
];
for (const { held, window, left, leastWidth = 0, leastHeight = 0 } of kPhoneKeyboards) {
  test(`a phone held ${held} keeps the game readable with its keyboard up (${left.width}x${left.height} left)`,
       { skip: engineLacks("touchPoints") }, async () => {
    const phone = (size) => ({ ...size, deviceScaleFactor: 3, ...kTouchScreen });
    const typing = await session.open({ prepare: (page) => page.setViewport(phone(window)) });
    const { page } = typing;
    await page.bringToFront();
    await page.tap("#frame");
    await typing.waitForKeyWait(showsNamePrompt);
    // The tap that brings the keyboard up for the name, and the room it leaves.
    await page.tap("#frame");
    assert.equal(await page.evaluate(() => document.activeElement.id), "keyboard", "the game's text area has the keyboard");
    await page.setViewport(phone(left));
    await page.waitForFunction((height) => {
      const fit = window.kazootron.screenFit();
      const room = document.getElementById("frame").getBoundingClientRect();
      return fit.keyboardUp && innerHeight === height && fit.room.height === room.height;
    }, {}, left.height);
    const shown = await page.evaluate(() => {
      const fit = window.kazootron.screenFit();
      const box = document.getElementById(fit.scaling === "whole" ? "screen" : "screen-scaled").getBoundingClientRect();
      const { row } = window.kazootron.screen().cursor;
      const view = window.visualViewport;
      return { width: box.width, height: box.height, view: { top: view.offsetTop, bottom: view.offsetTop + view.height },
               promptRow: { top: box.top + ((row - 1) * box.height) / 25, bottom: box.top + (row * box.height) / 25 } };
    });
    console.log(`${left.width}x${left.height} left with the keyboard up: the screen is ${shown.width}x${shown.height}`);
    assert.ok(shown.width >= leastWidth && shown.height >= leastHeight,
              `the screen is ${shown.width}x${shown.height}, at least ${leastWidth} wide and ${leastHeight} high wanted`);
    assert.ok(shown.promptRow.top >= shown.view.top && shown.promptRow.bottom <= shown.view.bottom,
              `the prompt row (${shown.promptRow.top} to ${shown.promptRow.bottom}) is in view ` +
              `(${shown.view.top} to ${shown.view.bottom})`);
    // The keyboard put away: the page's height back, the controls with it.
    await page.setViewport(phone(window));
    await page.waitForFunction(() => !window.kazootron.screenFit().keyboardUp);
    const controls = await page.$eval("#controls", (element) => element.getBoundingClientRect().bottom);
    assert.ok(controls <= window.height, `the controls end at ${controls}, in the ${window.height} high window`);
    await page.close();
  });
}

// The page as it first loads, on a phone and on a desktop, a first visit (a context of its own,
// with none of the settings the other cases keep): nothing on it moves once it is drawn (the
// screen is shown only where it is fitted, the controls are all there from the first frame),
// and no text on it is smaller than a phone's reader can read.
const kFirstLoads = [
  { on: "a phone", viewport: { width: 412, height: 823, deviceScaleFactor: 1.75, ...kTouchScreen } },
  { on: "a desktop", viewport: { width: 1350, height: 940, deviceScaleFactor: 1 } },
];
const kLeastTextPx = 12;
for (const { on, viewport } of kFirstLoads) {
  test(`nothing moves as the page loads on ${on}, and its text is readable`, { skip: engineLacks("layoutShifts") },
       async () => {
    const firstVisit = await session.browser.createBrowserContext();
    const loaded = await GamePage.open({
      url: session.url,
      browser: firstVisit,
      prepare: async (page) => {
        await page.setViewport(viewport);
        await page.evaluateOnNewDocument(() => {
          window.layoutShifts = [];
          new PerformanceObserver((entries) => {
            for (const shift of entries.getEntries()) {
              window.layoutShifts.push(`${shift.value.toFixed(4)} at ${shift.startTime.toFixed(0)} ms: ` +
                shift.sources.map((source) => source.node?.id || source.node?.nodeName).join(", "));
            }
          }).observe({ type: "layout-shift", buffered: true });
        });
      },
    });
    // The start screen drawn, and two frames after it for any shift it brings.
    await loaded.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const { shifts, small } = await loaded.page.evaluate((least) => ({
      shifts: window.layoutShifts,
      small: [...document.querySelectorAll("main *")]
        .filter((element) => element.checkVisibility() && [...element.childNodes]
          .some((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== ""))
        .map((element) => `${element.id || element.nodeName}: ${getComputedStyle(element).fontSize}`)
        .filter((size) => parseFloat(size.split(": ")[1]) < least),
    }), kLeastTextPx);
    assert.deepEqual(shifts, [], "the page's layout shifts");
    assert.deepEqual(small, [], `text under ${kLeastTextPx} CSS pixels`);
    await firstVisit.close();
  });
}

test("a 4:3 shape is kept for the next visit", async () => {
  const other = await session.open();
  assert.equal(await other.page.evaluate(() => window.kazootron.screenFit().shape),
               await game.page.evaluate(() => window.kazootron.screenFit().shape));
  await other.page.close();
});
