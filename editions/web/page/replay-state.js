// A replay as the page follows it: what is being replayed, the state line the game says for
// it in the watching bar (loaded the first time a replay needs it), and its end under the
// screen while the watching keys can still go back. What offers a replay is replay-offer.js,
// loaded only when there is one.
import { setStatus } from "./page-ending.js";

export class ReplayState {
  // `keyboard` and `focus` are the page's, for the watching bar's buttons.
  constructor({ lifecycle, keyboard, focus }) {
    Object.assign(this, { lifecycle, keyboard, focus });
    // A recording being replayed: its name; the line under the screen once it is over.
    this.replaying = null;
    this.ended = null;
    // The message of a recording or a link the page could not replay.
    this.refused = null;
    // The replay's state line, as the game last said it; whether its end can still go back.
    this.watchState = null;
    this.watchingTheEnd = false;
    this.statesSaid = 0;
    // What to do for a game of one's own, said at the replay's end.
    this.hint = "";
    this.watchingBar = null;
    this.onEnded = () => {};
    // As the game hands them over with its tables.
    this.largestRecordingBytes = null;
  }

  // The last picture of the replay stays; this line goes under it.
  replayEnded(line) {
    this.watchingTheEnd = false;
    if (!this.lifecycle.moveTo("ended")) return;
    this.ended = line;
    this.onEnded();
    setStatus(`${line} ${this.hint}`);
  }

  // Where the replay stands, as the game says it; at its end the replay's line goes under the
  // screen while the watching keys can still go back.
  async watchStateChanged(line, paused, ended, key, keys, summary, speed) {
    this.watchState = line;
    const said = ++this.statesSaid;
    if (ended) {
      this.replayEnded(summary);
      this.watchingTheEnd = true;
    } else if (this.watchingTheEnd && this.lifecycle.moveTo("replaying")) {
      this.watchingTheEnd = false;
      this.ended = null;
      setStatus(`Replaying ${this.replaying}.`);
    }
    const bar = await this.watchingBarShown();
    // The latest line wins, also over one that waited for the bar to load.
    if (said === this.statesSaid) bar.show(line, key, keys, { paused, ended, speed });
  }

  watchingBarShown() {
    this.watchingBar ??= import("./watching-bar.js").then(({ createWatchingBar }) => {
      const bar = createWatchingBar({
        pressKey: (key) => (key.named ? this.keyboard.pressNamedKey(key.named) : this.keyboard.typeText(key.text)),
        goToKey: (key) => {
          window.Module._kazootronWatchGoToKey(key);
          this.keyboard.wakeWatcher();
        },
        afterClick: (event) => this.focus.afterClick(event),
      });
      document.getElementById("controls").before(bar.element);
      return bar;
    }).catch((error) => {
      setStatus(`The watching bar did not load (${error.message}); the watching keys work all the same.`);
      return { show() {} };
    });
    return this.watchingBar;
  }
}
