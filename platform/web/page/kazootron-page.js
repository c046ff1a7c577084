// The page around the web edition: it sets up the text screen, the keyboard, the game's clock
// and the sound that the game's back ends (platform/web/*.cpp) call through Module.page, shows
// the start screen, and starts the game (kazootron.js and kazootron.wasm) once the player has
// pressed a key or clicked, since browsers allow sound only after that.
import { Announcer } from "./announcer.js";
import { FocusRouter, kGameKey } from "./focus.js";
import { gameKeyRules, Keyboard } from "./keyboard.js";
import { fileBytes, startGameScript } from "./page-assets.js";
import { pageButton } from "./page-button.js";
import { offerOffline } from "./offline.js";
import { PageClock } from "./page-clock.js";
import { setUpPageOptions, showToggle } from "./page-options.js";
import { printable } from "./printable.js";
import { downloadRecording, gameCodeInFragment, keepPickedRecording, loadGameCode, programLine,
         recordingToReplay, setProgramName } from "./recordings.js";
import { createShareButton } from "./share-button.js";
import { kSampleRateHz, PageSound } from "./sound.js";
import { createWatchingBar } from "./watching-bar.js";
import { tabKept } from "./storage.js";
import { TextScreen } from "./text-screen.js";

// A phone or a tablet, whose main pointer is a finger: taps in place of keys, and its own
// keyboard only for typing. (A laptop with a touch screen keeps its keyboard's ways; its taps
// are keys all the same.)
const kTouchScreen = window.matchMedia("(pointer: coarse)").matches;
const kStartText = kTouchScreen ? "Tap the screen to play" : "Press any key or click to play";
const kReplayStartText = kTouchScreen ? "Tap the screen to watch the recording"
                                      : "Press any key or click to watch the recording";
const kStartRow = 13;

const screen = new TextScreen(document.getElementById("screen"));
const textArea = document.getElementById("keyboard");
const soundButton = document.getElementById("sound");
const statusLine = document.getElementById("status");
const downloadButton = document.getElementById("download");
const replayPicker = document.getElementById("replay-file");
const frame = document.getElementById("frame");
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
  // The replay's state line, as the game last said it; whether its end can still go back.
  watchState: null,
  watchingTheEnd: false,
  // Whether Share is offered (from a game's end screen on, or on a replay); the link the
  // button made last, and whether it reached the clipboard.
  shareOffered: false,
  sharedLink: null,
  sharedLinkCopied: null,
  // As the game hands them over with its tables: how it packs a cell (each field's shift and
  // mask), and the largest recording its reader takes, which the page does not even read.
  cellLayout: null,
  largestRecordingBytes: null,
  // The longest game code the game's reader takes, which the page does not even copy in.
  longestGameCode: null,
  startShownAt: null,
  startedAt: null,
  startedClockMs: null,
  firstGameFrameAt: null,
  firstGameFrameClockMs: null,
  // When the game last began to wait for a key, on its clock.
  keyWaitClockMs: null,
  // When the player last pressed a key or tapped for the game, on the page's time line.
  lastKeyAt: null,
  touchScreen: kTouchScreen,
  framesDrawn: 0,
  get cellsDrawn() { return screen.cellsDrawn; },
  get palette() { return screen.palette; },
  get waitingForKey() { return keyboard.waiting; },
  // Sound buffers that reached the audio output after their time had come, and began late.
  get lateSoundBuffers() { return sound.lateBuffers; },
  // The game's clock, which stands still while the tab is hidden.
  gameClockMs: () => clock.now(),
  screen: () => screen.view(),
  // What the live region has said, oldest first.
  announcements: () => [...announcer.history],
};
window.kazootron = view;

const announcer = new Announcer(() => screen.view(), document.querySelector("main"));

// The status line is a live region of its own (role "status"). Its text may quote a file's
// name or an address, shown as the terminal shows them, controls and direction marks escaped.
function setStatus(text) {
  statusLine.textContent = printable(text);
}

function gameEnded() {
  view.ended = true;
  offerShare();
  announcer.keyWait();
  setStatus("The game has ended. Reload the page to start a new one.");
}

// One sentence, whether or not the message brings its own full stop.
const sentence = (text) => (/[.!?]$/.test(text) ? text : `${text}.`);

function gameFailed(message) {
  if (view.ended) return;
  view.ended = true;
  view.failure = message;
  if (view.replaying !== null) setStatus(`The replay stopped: ${message}`);
  else setStatus(`The game stopped: ${sentence(message)} Reload the page to start a new one.`);
}

// The last picture of the replay stays; this line goes under it.
function replayEnded(line) {
  view.watchingTheEnd = false;
  if (view.ended) return;
  view.ended = true;
  view.replayEnded = line;
  announcer.keyWait();
  setStatus(`${line} ${replayHint}`);
}
let replayHint = "";

// A replay takes its keys from the recording; the player's are the watching keys, also at its
// end, where they can go back.
const keyboard = new Keyboard(gameKeyRules(() => window.Module),
                              () => view.started && (!view.ended || view.watchingTheEnd));
const sound = new PageSound(clock, () => window.Module._kazootronFlushSound(), setStatus);
// The audio output is made, at rest, once the page has first been drawn: the player's first key
// then only wakes it (audio-output.js).
requestAnimationFrame(() => setTimeout(() => sound.openContext(), 0));

view.renderToneOffline = async (frequencyHz, durationSubTicks, largestBufferSamples = 0) => {
  const frames = Math.ceil((durationSubTicks / 400) * kSampleRateHz) + kSampleRateHz / 10;
  const samples = await sound.renderOffline(frames, () =>
    window.Module._kazootronRenderToneOffline(frequencyHz, durationSubTicks, kSampleRateHz,
                                              largestBufferSamples));
  return { sampleRateHz: kSampleRateHz, samples: Array.from(samples) };
};

// Tones as [frequency Hz, start, duration in sub-ticks], through the same path the live sound
// takes, rendered offline: what the page would play for them, for tests to compare.
view.renderTonesOffline = async (tones) => {
  const module = window.Module;
  const lastEnd = Math.max(0, ...tones.map(([, startSubTicks, durationSubTicks]) => startSubTicks + durationSubTicks));
  const frames = Math.ceil((lastEnd / 400) * kSampleRateHz) + kSampleRateHz / 10;
  const pointer = module._malloc(Math.max(1, tones.length * 3 * 4));
  new Int32Array(module.HEAPU8.buffer, pointer, tones.length * 3).set(tones.flat());
  try {
    const samples = await sound.renderOffline(frames, () =>
      module._kazootronRenderTonesOffline(pointer, tones.length, kSampleRateHz));
    return { sampleRateHz: kSampleRateHz, samples: Array.from(samples) };
  } finally {
    module._free(pointer);
  }
};

function start() {
  view.started = true;
  view.startedAt = performance.now();
  view.startedClockMs = clock.now();
  pageOptions.gameStarted();
  // Made here if the key came before the page had made it.
  sound.openContext();
  sound.keepRunning();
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
  showToggle(soundButton, "Sound", sound.enabled);
}

// Only an exception thrown by the game or this page's own scripts stops the game. What else
// reaches the window as an error is no fault of the game's and play goes on: the notice a
// browser raises when a ResizeObserver's work spills into the next frame (it carries no
// exception), a script of another origin (an extension, a translator), a feature the page
// can do without.
function isTheGamesOwn(event) {
  if (!(event.error instanceof Error)) return false;
  try {
    return new URL(event.filename || location.href, location.href).origin === location.origin;
  } catch {
    return false;
  }
}
window.addEventListener("error", (event) => {
  if (isTheGamesOwn(event)) {
    gameFailed(event.error.message || event.message || "a fault in the page");
  } else {
    console.warn(programLine("not the game's, play goes on:"), event.message || event.error);
  }
});
// A promise that fails outside the game (the sound device, a download) is no reason to stop it;
// the game's own failures come through gameFailed, onAbort and the page's calls it makes.
window.addEventListener("unhandledrejection", (event) => {
  event.preventDefault();
  console.warn(programLine("a page task failed:"), event.reason);
});

document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "hidden") {
    clock.hold();
    sound.hold();
  } else {
    sound.release();
    clock.release();
  }
});

// The game's keyboard: the hidden text area, which takes the typing of IMEs and phones; on a
// touch screen only at the typed prompts, so that the phone's keyboard comes up only there.
frame.tabIndex = -1;
let typedPrompt = false;
const gameTarget = () => (kTouchScreen && !typedPrompt ? frame : textArea);
const focus = new FocusRouter({ gameTarget, gameElements: [textArea, frame, screen.canvas],
                                around: document.querySelector("main") });
function promptChanged(typed) {
  typedPrompt = typed;
  if (!kTouchScreen) return;
  textArea.inputMode = typed ? "text" : "none";
  if (!typed && document.activeElement === textArea) frame.focus({ preventScroll: true });
  // The phone's keyboard for the prompt, where the browser allows it without a tap.
  if (typed && focus.ownsKeys(document.activeElement)) textArea.focus({ preventScroll: true });
}
promptChanged(false);
focus.onKeyboardMoved((gameHasIt) => screen.keyboardMoved(gameHasIt));

window.addEventListener("keydown", (event) => {
  if (focus.route(event) !== kGameKey) return;
  sound.gesture();
  if (!view.started) {
    if (view.ready && !Keyboard.isBrowserShortcut(event)) {
      event.preventDefault();
      start();
    }
    return;
  }
  view.lastKeyAt = event.timeStamp;
  if (keyboard.keyDown(event)) event.preventDefault();
});
document.addEventListener("paste", (event) => {
  event.preventDefault();
  keyboard.typeText(event.clipboardData.getData("text/plain"));
});
keyboard.listenTo(textArea);
// A click on the screen gives the keyboard back to the game and starts it like a key. A tap is
// a key at every key wait and brings up the phone's keyboard at the typed prompts; the browser
// lets sound start only once the finger is lifted, so the game starts then.
frame.addEventListener("pointerdown", (event) => {
  if (event.pointerType === "touch") return;
  focus.giveBackToGame();
  if (!view.started && view.ready) {
    event.preventDefault();
    start();
  }
});
frame.addEventListener("pointerup", (event) => {
  if (event.pointerType !== "touch") return;
  sound.gesture();
  if (!view.started) {
    if (view.ready) start();
    return;
  }
  if (typedPrompt) {
    textArea.focus({ preventScroll: true });
  } else if (keyboard.waiting) {
    view.lastKeyAt = event.timeStamp;
    keyboard.pressNamedKey("Enter");
  }
});
// Some browsers let sound start only on the touch's own end, after the pointer's.
frame.addEventListener("touchend", () => sound.gesture(), { passive: true });
soundButton.addEventListener("click", (event) => {
  event.stopPropagation();
  sound.setEnabled(!sound.enabled, view.started);
  showSoundSetting();
  focus.afterClick(event);
});
// The game played so far, as the game's recorder wrote it.
downloadButton.addEventListener("click", (event) => {
  event.stopPropagation();
  downloadRecording(window.Module.UTF8ToString(window.Module._kazootronRecordingText()));
  focus.afterClick(event);
});
// The 25 rows as text, for a screen reader to go through; Escape goes back to the game.
const readButton = pageButton("Read the screen", {
  id: "read-screen", title: "Lays out the screen's rows as text for a screen reader" });
readButton.addEventListener("click", (event) => {
  event.stopPropagation();
  announcer.readScreen();
});
document.getElementById("controls").append(readButton);
const share = createShareButton({ view, setStatus, afterClick: (event) => focus.afterClick(event) });
const offerShare = () => share.offer();
document.getElementById("controls").append(share.element);
const watchingBar = createWatchingBar({
  pressKey: (key) => (key.named ? keyboard.pressNamedKey(key.named) : keyboard.typeText(key.text)),
  goToKey: (key) => window.Module._kazootronWatchGoToKey(key),
  afterClick: (event) => focus.afterClick(event),
});
document.getElementById("controls").before(watchingBar.element);
// Where the replay stands, as the game says it; at its end the replay's line goes under the
// screen while the watching keys can still go back.
function watchState(line, paused, ended, key, keys, summary) {
  view.watchState = line;
  watchingBar.show(line, key, keys);
  if (ended) {
    replayEnded(summary);
    view.watchingTheEnd = true;
  } else if (view.watchingTheEnd) {
    view.watchingTheEnd = false;
    view.ended = false;
    view.replayEnded = null;
    setStatus(`Replaying ${view.replaying}.`);
  }
}
// A link to another game opened in this tab plays that one.
window.addEventListener("hashchange", () => {
  if (gameCodeInFragment(window.location) !== null) window.location.reload();
});
// A picked file is replayed by a fresh page, since a game may be running in this one; a picker
// put away without a file gives the keyboard back. Where the browser keeps nothing for the
// reload (site data blocked), a file picked before the game has started is replayed right here.
replayPicker.addEventListener("cancel", () => focus.giveBackToGame());
replayPicker.addEventListener("change", async () => {
  focus.giveBackToGame();
  const file = replayPicker.files[0];
  if (!file) return;
  if (view.largestRecordingBytes !== null && file.size > view.largestRecordingBytes) {
    setStatus(loadRecording(file.name, null));
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const problem = await keepPickedRecording(tabKept, file.name, bytes);
  if (!problem) {
    window.location.reload();
  } else if (view.ready && !view.started && view.replaying === null) {
    setStatus(offerRecording({ name: file.name, picked: true, bytes }));
  } else {
    setStatus(`${problem}: reload the page and pick it before the game starts`);
  }
});
const pageOptions = setUpPageOptions(screen, view, focus);
offerOffline();
showSoundSetting();

const fontLoaded = fileBytes("cp437-8x16.font").catch((error) => {
  throw new Error(`the font did not load (${error.message})`);
});
let runtimeReady;
const runtimeLoaded = new Promise((resolve) => { runtimeReady = resolve; });

// What the game calls in the page: a call that throws is the game's own failure and stops it
// with its message. (It throws inside the game's WebAssembly, from where the exception would
// only end up as a rejected promise that some browsers never report, leaving the game stopped
// without a word.)
function gameCalls(page) {
  const guarded = new WeakMap();
  return new Proxy(page, {
    get(target, name) {
      const value = target[name];
      if (typeof value !== "function") return value;
      if (!guarded.has(value)) {
        guarded.set(value, (...args) => {
          try {
            return value.apply(target, args);
          } catch (error) {
            gameFailed(String(error && error.message ? error.message : error));
            throw error;
          }
        });
      }
      return guarded.get(value);
    },
  });
}

window.Module = {
  noInitialRun: true,
  page: gameCalls({
    clock,
    sound,
    keyTyped() {
      view.keyWaitClockMs = clock.now();
      promptChanged(screen.cursor.visible);
      announcer.keyWait();
      return keyboard.keyTyped();
    },
    setTables(screenSize, unicodeOfCode, palette, cellLayout, keyOutcomes, largestRecordingBytes,
      longestGameCode, programName) {
      setProgramName(programName);
      screen.setTables(screenSize, unicodeOfCode, palette, cellLayout);
      keyboard.setOutcomeBits(keyOutcomes);
      view.cellLayout = cellLayout;
      view.largestRecordingBytes = largestRecordingBytes;
      view.longestGameCode = longestGameCode;
    },
    drawCells(cells) {
      screen.drawCells(cells);
      announcer.drawn();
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
    // A battle is decided: its end screen comes next, and the game so far can be shared.
    battleDecided: offerShare,
    replayEnded,
    watchState,
  }),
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
  const length = bytes ? bytes.length : view.largestRecordingBytes + 1;
  const bytesPointer = bytes ? module._malloc(Math.max(1, length)) : 0;
  if (bytesPointer) module.HEAPU8.set(bytes, bytesPointer);
  const message = module.UTF8ToString(module._kazootronLoadRecording(namePointer, bytesPointer, length));
  if (bytesPointer) module._free(bytesPointer);
  module._free(namePointer);
  return message;
}

// Offers the recording on the start screen, ready to be watched once the player presses a key;
// the status line's text. A recording that cannot be replayed is refused with its message, and
// a game can still be played.
function offerRecording(recording) {
  const message = recording.message ?? loadRecording(recording.name, recording.bytes);
  if (message) {
    view.replayRefused = message;
    screen.showText(kStartRow, kStartText, 15);
    return message;
  }
  view.replaying = recording.name;
  view.replayRefused = null;
  offerShare();
  replayHint = recording.picked ? "Reload the page to play." : "Open the page without ?replay= to play.";
  screen.showText(kStartRow, kReplayStartText, 15);
  return `Replaying ${recording.name}; Space pauses, . and , step, + and - change the speed.`;
}

// The largest recording the game's reader takes, as the game tells it with its tables once it
// has loaded: a recording by address is fetched then, and no further than that.
const largestRecording = runtimeLoaded.then(() => {
  window.Module._kazootronSendTables();
  return view.largestRecordingBytes;
});
const replaySource = recordingToReplay(window.location, tabKept, largestRecording);

Promise.all([fontLoaded, largestRecording, replaySource])
  .then(([glyphBits, , found]) => {
    screen.setFont(glyphBits);
    const recording = found?.name !== undefined ? found : null;
    let startText = kStartText;
    let status = "";
    const code = recording ? null : gameCodeInFragment(window.location);
    if (code !== null) {
      const message = loadGameCode(window.Module, code, view.longestGameCode);
      if (message) {
        view.replayRefused = message;
        status = `${sentence(message)} ${kStartText} a new game.`;
        // Refused once: a reload, or the page opened again from the history, plays a new game
        // rather than refuse the same link for ever.
        history.replaceState(history.state, "", window.location.href.split("#")[0]);
      } else {
        const bean = window.Module.UTF8ToString(window.Module._kazootronReplayedBeanName());
        view.replaying = "the game link";
        replayHint = "Open the page without #game= to play a new game.";
        startText = kReplayStartText;
        status = `A shared game: ${bean ? `${bean}'s bean` : "a bean"} against Harry the Mean ` +
                 `Spleen. ${replayHint}`;
        offerShare();
        // The offer of a game of one's own: the same page without the link's game.
        const newGame = document.createElement("a");
        newGame.id = "new-game";
        newGame.href = window.location.href.split("#")[0];
        newGame.textContent = "Play a new game";
        document.getElementById("controls").append(newGame);
      }
    }
    if (recording) status = offerRecording(recording);
    else screen.showText(kStartRow, startText, 15);
    if (found?.notice) status = status ? `${found.notice} ${status}` : found.notice;
    view.startShownAt = performance.now();
    view.ready = true;
    setStatus(status);
  })
  .catch((error) => gameFailed(String(error?.message ?? error)));

startGameScript(window.Module, () => gameFailed("the game's script did not load"));
