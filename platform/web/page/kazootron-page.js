// The page around the web edition: it sets up the text screen, the keyboard, the game's clock
// and the sound that the game's back ends (platform/web/*.cpp) call through Module.page, shows
// the start screen, and starts the game (kazootron.js and kazootron.wasm) once the player has
// pressed a key or clicked, since browsers allow sound only after that.
import { Keyboard } from "./keyboard.js";
import { fileBytes, startGameScript } from "./page-assets.js";
import { PageClock } from "./page-clock.js";
import { downloadRecording, keepPickedRecording, recordingToReplay } from "./recordings.js";
import { kSampleRateHz, PageSound } from "./sound.js";
import { TextScreen } from "./text-screen.js";

const kStartText = "Press any key or click to play";
const kReplayStartText = "Press any key or click to watch the recording";
// The reader refuses anything larger; the page does not even read it.
const kLargestRecordingBytes = 64 * 1024 * 1024;
const kStartRow = 13;
// Room under the screen for the buttons and the status line below them.
const kSpareHeight = 120;

const screen = new TextScreen(document.getElementById("screen"));
const textArea = document.getElementById("keyboard");
const soundButton = document.getElementById("sound");
const statusLine = document.getElementById("status");
const downloadButton = document.getElementById("download");
const replayPicker = document.getElementById("replay-file");
const clock = new PageClock();

// The read-only view for tests and tools: screen() and ended, with a few figures beside them.
const view = {
  ended: false,
  failure: null,
  started: false,
  ready: false,
  // A recording being replayed: its name; the line under the screen once it is over.
  replaying: null,
  replayEnded: null,
  // The message of a recording the page could not replay.
  replayRefused: null,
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
  if (view.replaying !== null) setStatus(`The replay stopped: ${message}`);
  else setStatus(`The game stopped: ${message}. Reload the page to start a new one.`);
}

// The last picture of the replay stays; this line goes under it.
function replayEnded(line) {
  if (view.ended) return;
  view.ended = true;
  view.replayEnded = line;
  setStatus(`${line} ${replayHint}`);
}
let replayHint = "";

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
// A replay takes its keys from the recording, none from the player.
const keyboard = new Keyboard(keyRules,
                              () => view.started && !view.ended && view.replaying === null);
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
  if (view.replaying === null) {
    setStatus("");
    downloadButton.disabled = false;
  }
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
// The game played so far, as the game's recorder wrote it; the keys go back to the game after.
downloadButton.addEventListener("click", (event) => {
  event.stopPropagation();
  downloadRecording(window.Module.UTF8ToString(window.Module._kazootronRecordingText()));
  downloadButton.blur();
});
downloadButton.addEventListener("keydown", (event) => event.stopPropagation());
replayPicker.addEventListener("keydown", (event) => event.stopPropagation());
// A picked file is replayed by a fresh page, since a game may be running in this one.
replayPicker.addEventListener("change", async () => {
  const file = replayPicker.files[0];
  if (!file) return;
  if (file.size > kLargestRecordingBytes) {
    setStatus(loadRecording(file.name, null));
    return;
  }
  const problem = keepPickedRecording(window.sessionStorage, file.name,
                                      new Uint8Array(await file.arrayBuffer()));
  if (problem) setStatus(problem);
  else window.location.reload();
});
window.addEventListener("resize", () => screen.fitTo(window.innerWidth, window.innerHeight, kSpareHeight));
screen.fitTo(window.innerWidth, window.innerHeight, kSpareHeight);
showSoundSetting();

const fontLoaded = fileBytes("cp437-8x16.font").catch((error) => {
  throw new Error(`the font did not load (${error.message})`);
});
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
    replayEnded,
  },
  onRuntimeInitialized: () => runtimeReady(),
  onAbort: (what) => gameFailed(String(what)),
};

// Hands the recording to the game's reader; the empty text if it can be replayed, else the
// reader's one line on what is wrong. No bytes: too large to be read at all.
function loadRecording(name, bytes) {
  const module = window.Module;
  const nameSize = module.lengthBytesUTF8(name) + 1;
  const namePointer = module._malloc(nameSize);
  module.stringToUTF8(name, namePointer, nameSize);
  const length = bytes ? bytes.length : kLargestRecordingBytes + 1;
  const bytesPointer = bytes ? module._malloc(Math.max(1, length)) : 0;
  if (bytesPointer) module.HEAPU8.set(bytes, bytesPointer);
  const message = module.UTF8ToString(module._kazootronLoadRecording(namePointer, bytesPointer, length));
  if (bytesPointer) module._free(bytesPointer);
  module._free(namePointer);
  return message;
}

const replaySource = recordingToReplay(window.location, window.sessionStorage);

Promise.all([fontLoaded, runtimeLoaded, replaySource])
  .then(([glyphBits, , recording]) => {
    window.Module._kazootronSendTables();
    screen.setFont(glyphBits);
    let startText = kStartText;
    let status = "";
    if (recording) {
      // A recording that cannot be replayed is refused with its message; a game can still be
      // played.
      const message = recording.message ?? loadRecording(recording.name, recording.bytes);
      if (message) {
        view.replayRefused = message;
        status = message;
      } else {
        view.replaying = recording.name;
        replayHint = recording.picked ? "Reload the page to play."
                                      : "Open the page without ?replay= to play.";
        startText = kReplayStartText;
        status = `Replaying ${recording.name}; keys are not taken.`;
      }
    }
    screen.showText(kStartRow, startText, 15);
    view.startShownAt = performance.now();
    view.ready = true;
    setStatus(status);
  })
  .catch((error) => gameFailed(error.message));

startGameScript(window.Module, () => gameFailed("the game's script did not load"));
