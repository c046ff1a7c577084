// Fullscreen from its button: the screen alone, scaled to the whole display, the controls out
// of the way, and every key the game's but F11, which stays the browser's way back.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { requirePrerequisites, startSession } from "./support/game_page.mjs";

await requirePrerequisites({ needs: ["keyboardLock"] });
let session;
before(async () => { session = await startSession(); });
after(() => session.close());

// Keeps the key codes the page asks the browser to hand it.
function watchKeyboardLock(page) {
  return page.evaluateOnNewDocument(() => {
    window.keyboardLocks = [];
    if (!navigator.keyboard) return;
    const keyboard = navigator.keyboard;
    const lock = keyboard.lock.bind(keyboard);
    const unlock = keyboard.unlock.bind(keyboard);
    keyboard.lock = (codes) => {
      window.keyboardLocks.push(codes ?? "every key");
      return lock(codes);
    };
    keyboard.unlock = () => {
      window.keyboardLocks.push("unlocked");
      return unlock();
    };
  });
}

// What the page shows, read in the page; with `whenLaidOut`, only once the page's own fit says it
// has laid itself out for fullscreen (true) or the window (false), and in that same moment, so
// that a page that says so before it has done it is caught.
const kLayout = (whenLaidOut) => {
  const fit = window.kazootron.screenFit();
  if (whenLaidOut !== null && (fit.fullscreen !== whenLaidOut || window.keyboardLocks.length === 0 ||
                               (document.fullscreenElement !== null) !== whenLaidOut)) {
    return null;
  }
  const shown = (id) => document.getElementById(id).checkVisibility();
  return {
    fit,
    window: { width: window.innerWidth * window.devicePixelRatio, height: window.innerHeight * window.devicePixelRatio },
    controls: ["controls", "status", "credits", "flash-notice"].filter(shown),
    full: document.fullscreenElement !== null,
    locks: window.keyboardLocks,
  };
};
const layout = (page) => page.evaluate(kLayout, null);
const layoutOnceLaidOut = async (page, fullscreen) =>
  (await page.waitForFunction(kLayout, {}, fullscreen)).jsonValue();

test("fullscreen shows the screen alone on the whole display, every key but F11 the game's", async () => {
  const game = await session.open({
    prepare: async (page) => {
      await page.setViewport({ width: 1366, height: 768 });
      await watchKeyboardLock(page);
    },
  });
  const before = await layout(game.page);
  assert.deepEqual(before.controls, ["controls", "status", "credits", "flash-notice"]);
  await game.page.click("#fullscreen");
  // The browser sets its fullscreen flag before the page has laid itself out for it: the
  // page's own word that the fullscreen layout is done is what counts.
  const full = await layoutOnceLaidOut(game.page, true);
  assert.deepEqual(full.controls, [], "nothing but the screen shows");
  const { fit } = full;
  assert.ok(fit.width >= full.window.width - 5 || fit.height >= full.window.height - 5,
            `the screen fills the display one way (${fit.width}x${fit.height} of ${full.window.width}x${full.window.height})`);
  assert.ok(fit.left >= 0 && fit.top >= 0 && fit.left + fit.width <= full.window.width &&
            fit.top + fit.height <= full.window.height, "all of it on the display");
  const [locked] = full.locks;
  assert.ok(Array.isArray(locked), "the keys are asked for by name");
  for (const code of ["Escape", "Tab", "Enter", "KeyA", "Digit1", "F1", "F5", "F12", "ArrowUp", "Space"]) {
    assert.ok(locked.includes(code), `${code} is the game's`);
  }
  assert.ok(!locked.includes("F11"), "F11 stays the browser's");
  // Escape, which would leave fullscreen, goes to the game: here it starts it.
  await game.press("Escape");
  await game.page.waitForFunction(() => window.kazootron.started);
  assert.equal((await layout(game.page)).full, true);
  // The browser is left to do nothing with a key but F11.
  await game.page.evaluate(() => {
    window.keysLeftToTheBrowser = [];
    window.addEventListener("keydown", (event) => {
      if (!event.defaultPrevented) window.keysLeftToTheBrowser.push(event.code);
    });
  });
  for (const key of ["F5", "F11", "F12", "Tab", "KeyB"]) await game.press(key);
  await game.page.keyboard.down("Control");
  await game.press("KeyW");
  await game.page.keyboard.up("Control");
  assert.deepEqual(await game.page.evaluate(() => window.keysLeftToTheBrowser), ["F11"]);

  await game.page.evaluate(() => document.exitFullscreen());
  const back = await layoutOnceLaidOut(game.page, false);
  assert.deepEqual(back.controls, ["controls", "status", "credits"]);
  assert.equal(back.locks.at(-1), "unlocked");
  assert.ok(back.fit.top + back.fit.height <= (await game.page.$eval("#controls", (element) =>
    element.getBoundingClientRect().top)), "the screen is back above the controls");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});
