// Fullscreen from its button: the screen alone, scaled to the whole display, the controls out
// of the way but for a button that leaves, which the keyboard reaches too, and a line on what
// Escape does in this browser; where the browser lets the page hold the keys, every key the
// game's but F11, which stays the browser's way back.
import assert from "node:assert/strict";
import { test } from "node:test";

import { engineLacks, kEngine, sessionForThisFile } from "./support/game_page.mjs";

const session = await sessionForThisFile();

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
      const locking = lock(codes);
      // Settled before the page itself goes on from it, in the same turn.
      locking.finally(() => { window.keyboardLockSettled = true; }).catch(() => {});
      return locking;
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
// A browser with Keyboard Lock has answered the page's ask for the keys before the page counts
// as laid out for fullscreen, since what Escape does there hangs on the answer.
const kLayout = (whenLaidOut, locking) => {
  const fit = window.kazootron.screenFit();
  if (whenLaidOut !== null && (fit.fullscreen !== whenLaidOut || (locking && whenLaidOut && !window.keyboardLockSettled) ||
                               (document.fullscreenElement !== null) !== whenLaidOut)) {
    return null;
  }
  // And laid out for the room the screen has now: some browsers grow the window to the display
  // only after they say they are in fullscreen.
  const room = document.getElementById("frame").getBoundingClientRect();
  if (whenLaidOut !== null && (fit.room.width !== room.width || fit.room.height !== room.height)) return null;
  const shown = (id) => document.getElementById(id).checkVisibility();
  const deviceBox = (id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return { left: box.left * ratio, top: box.top * ratio, right: box.right * ratio, bottom: box.bottom * ratio };
  };
  return {
    fit,
    window: { width: window.innerWidth * window.devicePixelRatio, height: window.innerHeight * window.devicePixelRatio },
    controls: ["controls", "status", "credits", "flash-notice"].filter(shown),
    wayOut: shown("leave-fullscreen") ? { ...deviceBox("leave-fullscreen"), bar: deviceBox("fullscreen-bar") } : null,
    escapeLine: shown("fullscreen-escape") ? document.getElementById("fullscreen-escape").textContent : null,
    full: document.fullscreenElement !== null,
    focused: document.activeElement?.id ?? null,
    locks: window.keyboardLocks,
  };
};
const kLocking = !kEngine.lacks.keyboardLock;
const layout = (page) => page.evaluate(kLayout, null, kLocking);
const layoutOnceLaidOut = async (page, fullscreen) =>
  (await page.waitForFunction(kLayout, {}, fullscreen, kLocking)).jsonValue();

// What the line beside the way out says: Escape is the game's only where the page holds it.
const kEscapeHeld = "Escape is the game's here: press Exit full screen, or hold Escape, to leave.";
const kEscapeLeaves = "Escape leaves full screen.";

function checkWayOut(full) {
  const { fit, wayOut } = full;
  assert.notEqual(wayOut, null, "the button that leaves fullscreen shows");
  assert.ok(wayOut.left >= 0 && wayOut.top >= 0 && wayOut.right <= full.window.width &&
            wayOut.bottom <= full.window.height, `the way out is on the display (${JSON.stringify(wayOut)})`);
  assert.ok(wayOut.top >= fit.top + fit.height || wayOut.left >= fit.left + fit.width,
            `the way out is under or beside the screen, not over it (${JSON.stringify(wayOut)}, screen ${JSON.stringify(fit)})`);
  assert.equal(full.escapeLine, kLocking ? kEscapeHeld : kEscapeLeaves, "the line beside the way out says what Escape does here");
  // The screen fills the display one way but for the bar the way out is in.
  const bar = { width: wayOut.bar.right - wayOut.bar.left, height: wayOut.bar.bottom - wayOut.bar.top };
  const besideIt = wayOut.bar.left >= fit.left + fit.width;
  assert.ok(fit.width >= full.window.width - (besideIt ? bar.width : 0) - 5 ||
            fit.height >= full.window.height - (besideIt ? 0 : bar.height) - 5,
            `the screen fills the display one way, but for the way out (${fit.width}x${fit.height} of ` +
            `${full.window.width}x${full.window.height}, the bar ${bar.width}x${bar.height})`);
  assert.ok(besideIt || bar.height <= 0.08 * full.window.height, `the way out takes a thin line (${bar.height})`);
}

test("fullscreen shows the screen alone on the whole display but for the way out, every key but F11 the game's",
     { skip: engineLacks("keyboardLock") }, async () => {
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
  assert.deepEqual(full.controls, [], "nothing but the screen and the way out shows");
  checkWayOut(full);
  const { fit } = full;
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

test("the way out of fullscreen shows in every browser, Tab reaches it and Enter leaves", async () => {
  const game = await session.open({
    prepare: async (page) => {
      await page.setViewport({ width: 1366, height: 768 });
      await watchKeyboardLock(page);
    },
  });
  assert.equal((await layout(game.page)).wayOut, null, "no way out of fullscreen shows outside it");
  await game.page.click("#fullscreen");
  const full = await layoutOnceLaidOut(game.page, true);
  assert.deepEqual(full.controls, [], "nothing but the screen and the way out shows");
  checkWayOut(full);
  // From the game, whose key Tab is not, to the only control in sight.
  assert.equal(full.focused, "keyboard", "the game has the keyboard in fullscreen");
  await game.press("Tab");
  assert.equal((await layout(game.page)).focused, "leave-fullscreen", "Tab goes to the way out");
  await game.press("Enter");
  const back = await layoutOnceLaidOut(game.page, false);
  assert.equal(back.full, false);
  assert.deepEqual(back.controls, ["controls", "status", "credits", "flash-notice"]);
  assert.equal(back.wayOut, null, "the way out goes with fullscreen");
  assert.equal(back.focused, "keyboard", "the keyboard is back with the game");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

// Where the page cannot hold Escape, it leaves at once, as the line beside the way out says.
test("Escape leaves fullscreen where the browser keeps it, as the page says", { skip: kLocking && "Escape is the game's here" }, async () => {
  const game = await session.open({
    prepare: async (page) => {
      await page.setViewport({ width: 1366, height: 768 });
      await watchKeyboardLock(page);
    },
  });
  await game.page.click("#fullscreen");
  assert.equal((await layoutOnceLaidOut(game.page, true)).escapeLine, kEscapeLeaves);
  await game.press("Escape");
  const back = await layoutOnceLaidOut(game.page, false);
  assert.equal(back.full, false);
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});
