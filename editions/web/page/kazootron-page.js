// The page around the web edition: it sets up the text screen, the keyboard, the game's clock
// and the sound that the game's back ends (platform/web/*.cpp) call through Module.page, shows
// the start screen as soon as the font is in, and starts the game (kazootron.js and
// kazootron.wasm, loading meanwhile) once the player has pressed a key or clicked, since
// browsers allow sound only after that.
import { Announcer } from "./announcer.js";
import { FocusRouter, kGameKey } from "./focus.js";
import { gameFigures, gameModule } from "./game-calls.js";
import { gameKeyRules, Keyboard } from "./keyboard.js";
import { fileBytes, startGameScript } from "./page-assets.js";
import { offerOffline } from "./offline.js";
import { PageClock } from "./page-clock.js";
import { messageOf, PageEnding, sentence, setStatus } from "./page-ending.js";
import { PageLifecycle } from "./page-lifecycle.js";
import { setUpPageOptions, showToggle } from "./page-options.js";
import { downloadRecording, keepPickedRecording, linksAGame, loadGameLink,
         recordingToReplay } from "./recordings.js";
import { ReplayState } from "./replay-state.js";
import { createShareButton } from "./share-button.js";
import { PageSound } from "./sound.js";
import { kTouchScreen, StartScreen } from "./start-screen.js";
import { tabKept } from "./storage.js";
import { TextScreen } from "./text-screen.js";
import { Watchdog } from "./watchdog.js";

const screen = new TextScreen(document.getElementById("screen"));
const textArea = document.getElementById("keyboard");
const soundButton = document.getElementById("sound");
const downloadButton = document.getElementById("download");
const frame = document.getElementById("frame");
const clock = new PageClock();
const lifecycle = new PageLifecycle();
const announcer = new Announcer(() => screen.view(), document.querySelector("main"));
// When the player last pressed a key or tapped for the game, on the page's time line.
const playerInput = { lastKeyAt: null };

// A replay takes its keys from the recording; the player's are the watching keys, also at its
// end, where they can go back.
const keyboard = new Keyboard(gameKeyRules(() => window.Module), () => lifecycle.running || replay.watchingTheEnd);
const sound = new PageSound(clock, () => window.Module._kazootronFlushSound(), setStatus);
// The audio output is made, at rest, once the page has first been drawn: the player's first key
// then only wakes it (audio-output.js).
requestAnimationFrame(() => setTimeout(() => sound.openContext(), 0));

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

// Whether Share is offered (from a game's end screen on, or on a replay); the link the button
// made last, and whether it reached the clipboard.
// How a link went, for the page's parts: offered, made, copied, and "shared" (the phone's share
// sheet), "put away", "copied" or "shown".
const shareRecord = { shareOffered: false, sharedLink: null, sharedLinkCopied: null, sharedLinkWent: null };
const share = createShareButton({ view: shareRecord, setStatus, afterClick: (event) => focus.afterClick(event),
                                  button: document.getElementById("share") });
const start = new StartScreen({ screen, lifecycle, run });
const replay = new ReplayState({ lifecycle, keyboard, focus });
const ending = new PageEnding(lifecycle, replay);
const watchdog = new Watchdog({ lifecycle, stopped: (message) => ending.gameFailed(message) });
ending.onEnded = () => {
  share.offer();
  announcer.keyWait();
};
replay.onEnded = () => announcer.keyWait();
ending.listen();
const pageOptions = setUpPageOptions(screen, focus);

// The player's start, from the start screen: the sound may begin from here, and the game
// starts now or, if its code is still on its way, as soon as it is in.
function startGame() {
  if (!lifecycle.is("ready")) return;
  gameFigures.startedAt = performance.now();
  gameFigures.startedClockMs = clock.now();
  pageOptions.gameStarted();
  // Made here if the key came before the page had made it.
  sound.openContext();
  sound.keepRunning();
  start.press();
  if (lifecycle.is("starting")) setStatus("The game starts as soon as it has loaded.");
}

// The game itself, its code in; with the keys the player typed while it loaded.
function run(keptKeys = []) {
  lifecycle.moveTo(replay.replaying === null ? "playing" : "replaying");
  if (replay.replaying === null) {
    setStatus("");
    downloadButton.disabled = false;
  }
  try {
    window.Module.callMain([]);
  } catch (error) {
    ending.gameFailed(messageOf(error));
  }
  for (const event of keptKeys) keyboard.keyDown(event);
}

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
  if (focus.route(event) !== kGameKey) return;
  sound.gesture();
  if (lifecycle.is("loading")) return;
  if (lifecycle.is("ready", "starting")) {
    if (Keyboard.isBrowserShortcut(event)) return;
    event.preventDefault();
    if (lifecycle.is("ready")) startGame();
    else start.keep(event);
    return;
  }
  playerInput.lastKeyAt = event.timeStamp;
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
  if (lifecycle.is("ready")) {
    event.preventDefault();
    startGame();
  }
});
frame.addEventListener("pointerup", (event) => {
  if (event.pointerType !== "touch") return;
  sound.gesture();
  if (!lifecycle.started) {
    startGame();
  } else if (typedPrompt) {
    textArea.focus({ preventScroll: true });
  } else if (keyboard.waiting) {
    playerInput.lastKeyAt = event.timeStamp;
    keyboard.pressNamedKey("Enter");
  }
});
// Some browsers let sound start only on the touch's own end, after the pointer's.
frame.addEventListener("touchend", () => sound.gesture(), { passive: true });

function showSoundSetting() {
  showToggle(soundButton, "Sound", sound.enabled);
}
soundButton.addEventListener("click", (event) => {
  event.stopPropagation();
  sound.setEnabled(!sound.enabled, lifecycle.started);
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
document.getElementById("read-screen").addEventListener("click", (event) => {
  event.stopPropagation();
  announcer.readScreen();
});
// A link to another game opened in this tab plays that one.
window.addEventListener("hashchange", () => {
  runtimeLoaded.then(() => {
    if (linksAGame(window.Module, window.location.href)) window.location.reload();
  });
});
// A picked file is replayed by a fresh page; a picker put away without a file gives the
// keyboard back.
const replayPicker = document.getElementById("replay-file");
const offerParts = { replay, start, share, lifecycle,
                     tools: { setStatus, sentence, loadGameLink, keepPickedRecording, tabKept } };
replayPicker.addEventListener("cancel", () => focus.giveBackToGame());
replayPicker.addEventListener("change", async () => {
  focus.giveBackToGame();
  const file = replayPicker.files[0];
  if (!file) return;
  try {
    const { replayPickedFile } = await import("./replay-offer.js");
    await replayPickedFile(offerParts, file);
  } catch (error) {
    setStatus(`${file.name} could not be replayed: ${messageOf(error)}`);
  }
});
offerOffline();
showSoundSetting();

const fontLoaded = fileBytes("cp437-8x16.font").catch((error) => {
  throw new Error(`the font did not load (${error.message})`);
});
let runtimeReady;
const runtimeLoaded = new Promise((resolve) => { runtimeReady = resolve; });
window.Module = gameModule({ screen, keyboard, clock, sound, announcer, ending, replay, share, watchdog,
                             promptChanged }, () => runtimeReady());

// The largest recording the game's reader takes, as the game tells it with its tables once it
// has loaded: a recording by address is fetched then, and no further than that.
const largestRecording = runtimeLoaded.then(() => {
  window.Module._kazootronSendTables();
  return replay.largestRecordingBytes;
});
const replaySource = recordingToReplay(window.location, tabKept, largestRecording);

// The start screen as soon as the font is in, for a game; a recording or a game link needs the
// game's own reader, and is offered once the game's code is in.
async function showStartScreen() {
  const [glyphBits, found] = await Promise.all([fontLoaded, replaySource]);
  start.setFont(glyphBits);
  const recording = found?.name !== undefined ? found : null;
  const notice = found?.notice ?? "";
  const withNotice = (status) => (notice && status ? `${notice} ${status}` : notice || status);
  // Only the game reads what a link holds, and it is not in yet: a page opened with no
  // fragment at all plays a new game whatever the link's format.
  const mayLinkAGame = window.location.hash.length > 1;
  if (recording === null && !mayLinkAGame) {
    start.showStartText();
    if (start.shown()) setStatus(notice);
    await largestRecording;
    start.gameArrived();
    return;
  }
  const [offer] = await Promise.all([import("./replay-offer.js"), largestRecording]);
  start.gameArrived();
  let status = "";
  if (recording) status = offer.offerRecording(offerParts, recording);
  else if (linksAGame(window.Module, window.location.href)) status = offer.offerGameLink(offerParts, window.location.href);
  else start.showStartText();
  if (start.shown()) setStatus(withNotice(status));
}
showStartScreen().catch((error) => ending.gameFailed(messageOf(error)));

startGameScript(window.Module, (what) => ending.gameFailed(`${what} did not load`));

// The page's parts, for a tool that looks at the page from inside the tab (the browser tests'
// hooks): told to whoever listens as the page starts, and again to one that asks later; no one
// listens or asks on a player's page.
const pageParts = { lifecycle, screen, keyboard, sound, clock, announcer, ending, replay, share: shareRecord, start,
                    figures: gameFigures, options: pageOptions, playerInput, watchdog, touchScreen: kTouchScreen };
const tellParts = () => window.dispatchEvent(new CustomEvent("kazootron:page-parts", { detail: pageParts }));
window.addEventListener("kazootron:ask-for-parts", tellParts);
tellParts();
