// The page's own options beside the sound: reduce flashing, the screen's shape and fullscreen,
// with the notice on flashing that the start screen carries. The first two are kept for the
// next visit as the sound setting is, where the browser keeps site data.
import { pageButton } from "./page-button.js";
import { PageFit } from "./page-fit.js";
import { readSetting, writeSetting } from "./storage.js";

const kFlashingSetting = "kazootron.reduceFlashing";
const kShapeSetting = "kazootron.shape";

// Every key but F11, which stays the browser's way out of fullscreen and back.
const kLockedKeys = [
  "Escape", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F12",
  "Backquote", "Minus", "Equal", "Backspace", "Tab", "BracketLeft", "BracketRight", "Backslash",
  "CapsLock", "Semicolon", "Quote", "Enter", "IntlBackslash", "Comma", "Period", "Slash", "Space",
  "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight", "MetaLeft",
  "MetaRight", "ContextMenu", "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
  "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "NumLock", "NumpadDivide", "NumpadMultiply",
  "NumpadSubtract", "NumpadAdd", "NumpadEnter", "NumpadDecimal", "PrintScreen", "ScrollLock", "Pause",
  ..."0123456789".split("").flatMap((digit) => [`Digit${digit}`, `Numpad${digit}`]),
  ..."ABCDEFGHIJKLMNOPQRSTUVWXYZ".split("").map((letter) => `Key${letter}`),
];

// A toggle named once by its setting ("Sound"), its state told by aria-pressed; the ": on" or
// ": off" after the name is for the eye only, so that a screen reader does not say it twice.
export function showToggle(button, name, on) {
  const state = document.createElement("span");
  state.setAttribute("aria-hidden", "true");
  state.textContent = on ? ": on" : ": off";
  button.replaceChildren(name, state);
  button.setAttribute("aria-pressed", String(on));
}

function offerReducedFlashing(screen, focus) {
  const button = document.getElementById("flashing");
  const prefersLessMotion = matchMedia("(prefers-reduced-motion: reduce)");
  const apply = (on) => {
    screen.reduceFlashes(on);
    showToggle(button, "Reduce flashing", on);
  };
  const kept = readSetting(kFlashingSetting);
  apply(kept === null ? prefersLessMotion.matches : kept === "on");
  // Until the player chooses, the browser's preference decides, also when it changes.
  prefersLessMotion.addEventListener("change", () => {
    if (readSetting(kFlashingSetting) === null) apply(prefersLessMotion.matches);
  });
  button.addEventListener("click", (event) => {
    event.stopPropagation();
    const on = !screen.reducingFlashes;
    writeSetting(kFlashingSetting, on ? "on" : "off");
    apply(on);
    focus.afterClick(event);
  });
}

function offerShapes(fit, focus) {
  // A choice of two, not a setting on or off: the button names the shape shown.
  const button = document.getElementById("shape");
  const apply = (shape) => {
    fit.setShape(shape);
    button.textContent = `Shape: ${shape === "monitor" ? "4:3" : "16:10"}`;
  };
  apply(readSetting(kShapeSetting) === "monitor" ? "monitor" : "wide");
  button.addEventListener("click", (event) => {
    event.stopPropagation();
    const shape = fit.shape === "monitor" ? "wide" : "monitor";
    writeSetting(kShapeSetting, shape);
    apply(shape);
    focus.afterClick(event);
  });
}

// While fullscreen, what Escape does there: the browser's own way out, unless the page holds
// it for the game.
const kEscapeLeaves = "Escape leaves full screen.";
const kEscapeHeld = "Escape is the game's here: press Exit full screen, or hold Escape, to leave.";

// The way out of fullscreen that every browser shows the same, under or beside the screen:
// a button the keyboard reaches with Tab as it reaches the other controls, and a line on what
// Escape does in this browser.
function fullscreenBar(frame) {
  const bar = document.createElement("div");
  bar.id = "fullscreen-bar";
  const leave = pageButton("Exit full screen", { id: "leave-fullscreen" });
  const escape = document.createElement("p");
  escape.id = "fullscreen-escape";
  bar.append(leave, escape);
  frame.after(bar);
  return { leave, escape };
}

// Fullscreen shows the screen alone, as large as the display allows, with only the way out
// beside it, and every key but F11 goes to the game, Escape too where the browser lets the
// page hold it (holding Escape still leaves, as the browser says).
function offerFullscreen(fit, focus) {
  const button = document.getElementById("fullscreen");
  if (!document.fullscreenEnabled) {
    button.hidden = true;
    return;
  }
  const { leave, escape } = fullscreenBar(fit.room);
  escape.textContent = kEscapeLeaves;
  button.addEventListener("click", async (event) => {
    event.stopPropagation();
    // The button goes out of sight with the other controls; the keys are the game's.
    focus.giveBackToGame();
    escape.textContent = kEscapeLeaves;
    try {
      await document.documentElement.requestFullscreen({ navigationUI: "hide" });
    } catch {
      return;  // refused: the page stays as it was
    }
    try {
      await navigator.keyboard?.lock(kLockedKeys);
      if (navigator.keyboard && document.fullscreenElement !== null) escape.textContent = kEscapeHeld;
    } catch {
      // Without the lock the browser keeps Escape for itself; the rest still works.
    }
  });
  leave.addEventListener("click", (event) => {
    event.stopPropagation();
    if (document.fullscreenElement !== null) document.exitFullscreen().catch(() => {});
  });
  // Nor does the browser do anything with a key but F11 meanwhile: F5 or Ctrl-W are the game's.
  // Enter and Space on the way out are its own, to press it.
  window.addEventListener("keydown", (event) => {
    if (event.target === leave && (event.key === "Enter" || event.key === " ")) return;
    if (document.fullscreenElement !== null && event.code !== "F11") event.preventDefault();
  }, { capture: true });
  document.addEventListener("fullscreenchange", () => {
    const full = document.fullscreenElement !== null;
    document.documentElement.classList.toggle("fullscreen", full);
    if (!full) {
      navigator.keyboard?.unlock();
      // The way out is gone with fullscreen; the keyboard goes back to the game.
      if (document.activeElement === leave) focus.giveBackToGame();
    }
    fit.refit();
  });
}

// Sets up the fit and the options, whose buttons give the keyboard back to the game through
// `focus` (the page's FocusRouter); `gameStarted` is to be called as the game starts. The fit
// the screen has, and whether flashes are being reduced, for whoever looks at the page.
export function setUpPageOptions(screen, focus) {
  const fit = new PageFit(document.getElementById("frame"), screen);
  offerReducedFlashing(screen, focus);
  offerShapes(fit, focus);
  offerFullscreen(fit, focus);
  const notice = document.getElementById("flash-notice");
  return {
    gameStarted() {
      notice.hidden = true;
    },
    screenFit: () => ({ ...fit.fit, shape: fit.shape }),
    get reducingFlashes() {
      return screen.reducingFlashes;
    },
  };
}
