// The page around the web edition: it sets up the text screen, the keyboard, the game's clock
// and the sound that the game's back ends (platform/web/*.cpp) call through Module.page, shows
// the start screen, and starts the game (kazootron.js and kazootron.wasm) once the player has
// pressed a key or clicked, since browsers allow sound only after that.
import { Keyboard } from "./keyboard.js";
import { PageClock } from "./page-clock.js";
import { kSampleRateHz, PageSound } from "./sound.js";
import { TextScreen } from "./text-screen.js";

const kStartText = "Press any key or click to play";
const kStartRow = 13;
// Room under the screen for the sound button and the status line.
const kSpareHeight = 96;

const screen = new TextScreen(document.getElementById("screen"));
const textArea = document.getElementById("keyboard");
const soundButton = document.getElementById("sound");
const statusLine = document.getElementById("status");
const clock = new PageClock();

// The read-only view for tests and tools: screen() and ended, with a few figures beside them.
const view = {
  ended: false,
  failure: null,
  started: false,
  ready: false,
  startShownAt: null,
  startedAt: null,
  startedClockMs: null,
  firstGameFrameAt: null,
  firstGameFrameClockMs: null,
  // When the game last began to wait for a key, on its clock.
  keyWaitClockMs: null,
  framesDrawn: 0,
  get cellsDrawn() { return screen.cellsDrawn; },
  get palette() { return screen.palette; },
  get waitingForKey() { return keyboard.waiting; },
  // Sound buffers that reached the audio output after their time had come, and began late.
  get lateSoundBuffers() { return sound.lateBuffers; },
  // The game's clock, which stands still while the tab is hidden.
  gameClockMs: () => clock.now(),
  screen: () => screen.view(),
};
window.kazootron = view;

function setStatus(text) {
  statusLine.textContent = text;
}

function gameEnded() {
  view.ended = true;
  setStatus("The game has ended. Reload the page to start a new one.");
}

function gameFailed(message) {
  if (view.ended) return;
  view.ended = true;
  view.failure = message;
  setStatus(`The game stopped: ${message}. Reload the page to start a new one.`);
}

// The game's own key rules, straight through its exports: they are called while the game
// sleeps, which ccall would take for the sleeping game's return.
const keyRules = {
  character: (codePoint) => window.Module._kazootronKeyForCharacter(codePoint),
  namedKey(name) {
    const size = window.Module.lengthBytesUTF8(name) + 1;
    const text = window.Module._malloc(size);
    window.Module.stringToUTF8(name, text, size);
    const key = window.Module._kazootronKeyForNamedKey(text);
    window.Module._free(text);
    return key;
  },
};
const keyboard = new Keyboard(keyRules, () => view.started && !view.ended);
const sound = new PageSound(clock, () => window.Module._kazootronFlushSound(), setStatus);

view.renderToneOffline = async (frequencyHz, durationSubTicks, largestBufferSamples = 0) => {
  const frames = Math.ceil((durationSubTicks / 400) * kSampleRateHz) + kSampleRateHz / 10;
  const samples = await sound.renderOffline(frames, () =>
    window.Module._kazootronRenderToneOffline(frequencyHz, durationSubTicks, kSampleRateHz,
                                              largestBufferSamples));
  return { sampleRateHz: kSampleRateHz, samples: Array.from(samples) };
};

function start() {
  view.started = true;
  view.startedAt = performance.now();
  view.startedClockMs = clock.now();
  sound.openContext();
  try {
    window.Module.callMain([]);
  } catch (error) {
    gameFailed(String(error && error.message ? error.message : error));
  }
}

function showSoundSetting() {
  soundButton.textContent = sound.enabled ? "Sound: on" : "Sound: off";
  soundButton.setAttribute("aria-pressed", String(sound.enabled));
}

window.addEventListener("error", (event) => gameFailed(event.message || "a fault in the page"));
window.addEventListener("unhandledrejection", (event) =>
  gameFailed(String(event.reason && event.reason.message ? event.reason.message : event.reason)));

document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "hidden") {
    clock.hold();
    sound.hold();
  } else {
    sound.release();
    clock.release();
  }
});

window.addEventListener("keydown", (event) => {
  if (!view.started) {
    if (view.ready && !Keyboard.isBrowserShortcut(event)) {
      event.preventDefault();
      start();
    }
    return;
  }
  if (keyboard.keyDown(event)) event.preventDefault();
});
document.addEventListener("paste", (event) => {
  event.preventDefault();
  keyboard.typeText(event.clipboardData.getData("text/plain"));
});
textArea.addEventListener("input", (event) => {
  keyboard.input(event);
  textArea.value = "";
});
// A tap on the screen brings up a phone's keyboard, and starts the game like a key.
document.getElementById("frame").addEventListener("pointerdown", (event) => {
  textArea.focus({ preventScroll: true });
  if (!view.started && view.ready) {
    event.preventDefault();
    start();
  }
});
soundButton.addEventListener("click", (event) => {
  event.stopPropagation();
  sound.setEnabled(!sound.enabled, view.started);
  showSoundSetting();
});
soundButton.addEventListener("keydown", (event) => event.stopPropagation());
window.addEventListener("resize", () => screen.fitTo(window.innerWidth, window.innerHeight, kSpareHeight));
screen.fitTo(window.innerWidth, window.innerHeight, kSpareHeight);
showSoundSetting();

const fontLoaded = fetch("cp437-8x16.font")
  .then((response) => {
    if (!response.ok) throw new Error(`the font did not load (${response.status})`);
    return response.arrayBuffer();
  })
  .then((bytes) => new Uint8Array(bytes));
let runtimeReady;
const runtimeLoaded = new Promise((resolve) => { runtimeReady = resolve; });

window.Module = {
  noInitialRun: true,
  page: {
    clock,
    sound,
    nextKey() {
      view.keyWaitClockMs = clock.now();
      return keyboard.nextKey();
    },
    setTables: (unicodeOfCode, palette) => screen.setTables(unicodeOfCode, palette),
    drawCells(cells) {
      screen.drawCells(cells);
      ++view.framesDrawn;
      if (view.firstGameFrameAt === null) {
        view.firstGameFrameAt = performance.now();
        view.firstGameFrameClockMs = clock.now();
      }
    },
    scrollTextArea: (rows) => screen.scrollTextArea(rows),
    showCursor: (row, column, visible, foreground) => screen.showCursor(row, column, visible, foreground),
    gameEnded,
    gameFailed,
  },
  onRuntimeInitialized: () => runtimeReady(),
  onAbort: (what) => gameFailed(String(what)),
};

Promise.all([fontLoaded, runtimeLoaded])
  .then(([glyphBits]) => {
    window.Module._kazootronSendTables();
    screen.setFont(glyphBits);
    screen.showText(kStartRow, kStartText, 15);
    view.startShownAt = performance.now();
    view.ready = true;
    setStatus("");
  })
  .catch((error) => gameFailed(error.message));

const game = document.createElement("script");
game.src = "kazootron.js";
game.onerror = () => gameFailed("the game's script did not load");
document.body.appendChild(game);
