// Notices a game that has stopped without a word: one that should be going on, but has
// neither drawn, nor waited for a key, nor slept on its clock, nor read it, for several
// seconds. A game waits for the player (a key), for its clock (a pause, a paused replay, a
// tune's end) or shows what it does: any of those is life. Not looked at while the tab is
// hidden, where the game's clock stands still, nor once the game is over.
export const kStillestMs = 5000;
const kLookEveryMs = 1000;

export class Watchdog {
  // `lifecycle` is the page's; `waitingForKey` says whether the game waits for a key now;
  // `stopped(message)` ends the game with the message.
  constructor({ lifecycle, waitingForKey, stopped }) {
    Object.assign(this, { lifecycle, waitingForKey, stopped });
    this.sleeps = 0;
    this.lastSignAt = performance.now();
    this.timer = null;
    lifecycle.onMove(() => this.follow());
    document.addEventListener("visibilitychange", () => this.follow());
  }

  // The game did something: drew, began or ended a wait, read its clock.
  alive() {
    this.lastSignAt = performance.now();
  }

  // The game's sleep on its clock, however long: a wait it means to make.
  async sleep(sleeping) {
    ++this.sleeps;
    this.alive();
    try {
      return await sleeping;
    } finally {
      --this.sleeps;
      this.alive();
    }
  }

  get watching() {
    return this.lifecycle.running && document.visibilityState !== "hidden";
  }

  // One timer while there is a game to watch, none otherwise; a look starts afresh.
  follow() {
    if (this.watching && this.timer === null) {
      this.alive();
      this.timer = setInterval(() => this.look(), kLookEveryMs);
    } else if (!this.watching && this.timer !== null) {
      clearInterval(this.timer);
      this.timer = null;
    }
  }

  look() {
    if (!this.watching || this.sleeps > 0 || this.waitingForKey()) {
      this.alive();
      return;
    }
    const stillMs = performance.now() - this.lastSignAt;
    if (stillMs < kStillestMs) return;
    this.stopped(`the game has not answered for ${Math.round(stillMs / 1000)} seconds, ` +
                 "neither drawing nor waiting for a key");
  }
}
