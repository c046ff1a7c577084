// What the game's back ends (platform/web/*.cpp) call in the page through Module.page, and the
// Module that emscripten's script reads as it starts. A call that throws is the game's own
// failure and stops it with its message. (It throws inside the game's WebAssembly, from where
// the exception would only end up as a failed promise; the page's ending catches those too.)
import { messageOf } from "./page-ending.js";
import { setProgramName } from "./recordings.js";

// Each of the page's functions, and those of the objects it hands over (the clock, the
// sound), wrapped so that a throw ends the game with its message before it goes on up.
function guardedCalls(page, failed) {
  const guarded = new WeakMap();
  const guard = (target, value) => {
    if (!guarded.has(value)) {
      guarded.set(value, (...args) => {
        try {
          return value.apply(target, args);
        } catch (error) {
          failed(messageOf(error));
          throw error;
        }
      });
    }
    return guarded.get(value);
  };
  const objects = new WeakMap();
  const wrapped = (object) => new Proxy(object, {
    get(target, name) {
      const value = target[name];
      if (typeof value === "function") return guard(target, value);
      if (value !== null && typeof value === "object" && !ArrayBuffer.isView(value)) {
        if (!objects.has(value)) objects.set(value, wrapped(value));
        return objects.get(value);
      }
      return value;
    },
  });
  return wrapped(page);
}

// The figures the page keeps of the game's first moments, and of its drawing.
export const gameFigures = {
  startedAt: null,
  startedClockMs: null,
  firstGameFrameAt: null,
  firstGameFrameClockMs: null,
  // When the game last began to wait for a key, on its clock.
  keyWaitClockMs: null,
  framesDrawn: 0,
  cellLayout: null,
};

// The page's parts the game calls: `screen`, `keyboard`, `clock`, `sound`, `announcer`,
// `ending`, `replay`, `share`, `watchdog`, and `promptChanged(typed)` for the typed prompts.
export function gameModule(parts, runtimeReady) {
  const { screen, keyboard, clock, sound, ending, replay, share, watchdog } = parts;
  const gameClock = {
    now() {
      watchdog.alive();
      return clock.now();
    },
    sleepUntil: (deadline) => watchdog.wait(clock.sleepUntil(deadline)),
  };
  const page = {
    clock: gameClock,
    sound,
    keyTyped() {
      gameFigures.keyWaitClockMs = clock.now();
      watchdog.alive();
      parts.promptChanged(screen.cursor.visible);
      parts.announcer.keyWait();
      return watchdog.wait(keyboard.keyTyped());
    },
    watchingKeyBefore: (deadline) => watchdog.wait(keyboard.watchingKeyBefore(clock, deadline)),
    setTables(screenSize, unicodeOfCode, palette, cellLayout, keyOutcomes, largestRecordingBytes, programName) {
      setProgramName(programName);
      screen.setTables(screenSize, unicodeOfCode, palette, cellLayout);
      keyboard.setOutcomeBits(keyOutcomes);
      gameFigures.cellLayout = cellLayout;
      replay.largestRecordingBytes = largestRecordingBytes;
    },
    drawCells(cells) {
      screen.drawCells(cells);
      watchdog.alive();
      parts.announcer.drawn();
      ++gameFigures.framesDrawn;
      if (gameFigures.firstGameFrameAt === null) {
        gameFigures.firstGameFrameAt = performance.now();
        gameFigures.firstGameFrameClockMs = clock.now();
      }
    },
    scrollTextArea: (rows) => screen.scrollTextArea(rows),
    showCursor: (row, column, visible, foreground) => screen.showCursor(row, column, visible, foreground),
    gameEnded: () => ending.gameEnded(),
    gameFailed: (message) => ending.gameFailed(message),
    // A battle is decided: its end screen comes next, and the game so far can be shared.
    battleDecided: () => share.offer(),
    replayEnded: (line) => replay.replayEnded(line),
    watchState: (...state) => {
      watchdog.alive();
      replay.watchStateChanged(...state);
    },
  };
  return {
    noInitialRun: true,
    page: guardedCalls(page, (message) => ending.gameFailed(message)),
    onRuntimeInitialized: () => runtimeReady(),
    onAbort: (what) => ending.gameFailed(String(what)),
  };
}
