// Notices a game that has stopped without a word: one that should be going on, but has
// neither drawn, nor waited for a key, nor slept on its clock, nor read it, for several
// seconds. A game waits for the player (a key), for its clock (a pause, a tune's end) or for a
// replay's watcher, or shows what it does: any of those is life. Not looked at while the game
// waits, which costs a waiting page no timer at all, nor while the tab is hidden, where the
// game's clock stands still, nor once the game is over.
export const kStillestMs = 5000;

export class Watchdog {
  // `lifecycle` is the page's; `stopped(message)` ends the game with the message.
  constructor({ lifecycle, stopped }) {
    Object.assign(this, { lifecycle, stopped });
    this.waits = 0;
    this.lastSignAt = performance.now();
    this.timer = null;
    lifecycle.onMove(() => this.follow());
    document.addEventListener("visibilitychange", () => this.follow());
  }

  // The game did something: drew, read its clock, said where a replay stands.
  alive() {
    this.lastSignAt = performance.now();
  }

  // One of the game's waits (a key, its clock, a watcher's key): the promise it waits on, as
  // it was. The game runs again once it settles.
  async wait(waiting) {
    ++this.waits;
    this.follow();
    try {
      return await waiting;
    } finally {
      --this.waits;
      this.alive();
      this.follow();
    }
  }

  get watching() {
    return this.lifecycle.running && document.visibilityState !== "hidden" && this.waits === 0;
  }

  // One timer while the game runs, none while it waits or there is no game to watch; a look
  // starts afresh.
  follow() {
    if (this.watching && this.timer === null) {
      this.alive();
      this.lookIn(kStillestMs);
    } else if (!this.watching && this.timer !== null) {
      clearTimeout(this.timer);
      this.timer = null;
    }
  }

  lookIn(ms) {
    this.timer = setTimeout(() => this.look(), ms);
  }

  look() {
    this.timer = null;
    if (!this.watching) return;
    const stillMs = performance.now() - this.lastSignAt;
    if (stillMs < kStillestMs) {
      this.lookIn(kStillestMs - stillMs);
      return;
    }
    this.stopped(`the game has not answered for ${Math.round(stillMs / 1000)} seconds, ` +
                 "neither drawing nor waiting for a key");
  }
}
