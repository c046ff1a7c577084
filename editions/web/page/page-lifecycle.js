// Where the page stands with its one game, and the moves it may make from there. Every part of
// the page asks this one place rather than keep flags of its own, so that no two of them can
// disagree on whether the game has started or ended.
//
//   loading    the font and what to play are on their way; nothing on the screen yet
//   ready      the start screen is up; a key or a click starts the game
//   starting   the player has started it before the game's code arrived: it starts then
//   playing    a game of the player's own is running
//   replaying  a recording or a game link is being watched
//   ended      the game or the replay is over (a replay's end can still go back: replaying)
//   failed     the game stopped on a fault; nothing more happens
const kMoves = {
  loading: ["ready", "failed"],
  ready: ["starting", "playing", "replaying", "failed"],
  starting: ["playing", "replaying", "failed"],
  playing: ["ended", "failed"],
  replaying: ["ended", "failed"],
  ended: ["replaying", "failed"],
  failed: [],
};

export class PageLifecycle {
  constructor() {
    this.state = "loading";
    this.listeners = [];
  }

  // Whether the game has been started by the player, whether or not its code is in yet.
  get started() {
    return !["loading", "ready"].includes(this.state);
  }

  get running() {
    return this.state === "playing" || this.state === "replaying";
  }

  get over() {
    return this.state === "ended" || this.state === "failed";
  }

  is(...states) {
    return states.includes(this.state);
  }

  // The move, if it is one the page may make from here; false, and nothing changes, if not.
  moveTo(state) {
    if (!kMoves[this.state].includes(state)) return false;
    const from = this.state;
    this.state = state;
    for (const listener of this.listeners) listener(state, from);
    return true;
  }

  onMove(listener) {
    this.listeners.push(listener);
  }
}
