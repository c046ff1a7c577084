// The status line under the screen, and the page's one way for a game to end: as it should
// ("The game has ended") or on a fault ("The game stopped: ..."), whether the fault is thrown
// at once or comes later as a failed promise (the game's WebAssembly resumed from a wait, as
// ASYNCIFY does it, runs inside a promise's callback), so that the game never stops without
// a word.
import { programLine } from "./recordings.js";
import { printable } from "./printable.js";

// One sentence, whether or not the message brings its own full stop.
export const sentence = (text) => (/[.!?]$/.test(text) ? text : `${text}.`);

export const messageOf = (error) => String(error && error.message ? error.message : error);

// The status line is a live region of its own (role "status"). Its text may quote a file's
// name or an address, shown as the terminal shows them, controls and direction marks escaped.
export function setStatus(text) {
  document.getElementById("status").textContent = printable(text);
}

export class PageEnding {
  // `replay` is the page's ReplayOffer: a replay ends with its own line, and its end can still
  // go back while the watching keys are live.
  constructor(lifecycle, replay) {
    this.lifecycle = lifecycle;
    this.replay = replay;
    this.failure = null;
    this.onEnded = () => {};
  }

  gameEnded() {
    if (!this.lifecycle.moveTo("ended")) return;
    this.onEnded();
    setStatus("The game has ended. Reload the page to start a new one.");
  }

  gameFailed(message) {
    if (this.lifecycle.is("ended") && !this.replay.watchingTheEnd) return;
    if (!this.lifecycle.moveTo("failed")) return;
    this.failure = message;
    if (this.replay.replaying !== null) setStatus(`The replay stopped: ${message}`);
    else setStatus(`The game stopped: ${sentence(message)} Reload the page to start a new one.`);
  }

  // Faults that reach the window, thrown or in a promise nobody waited on.
  listen() {
    window.addEventListener("error", (event) => {
      if (isTheGamesOwn(event)) {
        this.gameFailed(event.error.message || event.message || "a fault in the page");
      } else {
        console.warn(programLine("not the game's, play goes on:"), event.message || event.error);
      }
    });
    window.addEventListener("unhandledrejection", (event) => {
      if (this.lifecycle.started && isAGameFault(event.reason)) {
        event.preventDefault();
        this.gameFailed(messageOf(event.reason));
        return;
      }
      // A promise that fails outside the game (the sound device, a download) is no reason to
      // stop it: the browser reports it as it does, and play goes on.
      console.warn(programLine("a page task failed, play goes on:"), event.reason);
    });
  }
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

// A failed promise is the game's when the WebAssembly trapped (RuntimeError: unreachable, out
// of bounds, ...) or when the exception went up through the WebAssembly's frames, as one
// thrown in a call the game made into the page while it resumed from a wait.
function isAGameFault(reason) {
  if (typeof WebAssembly === "object" && reason instanceof WebAssembly.RuntimeError) return true;
  return reason instanceof Error && /wasm-function|wasm:\/\/|\[wasm code\]/.test(String(reason.stack ?? ""));
}
