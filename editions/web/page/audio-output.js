// The page's audio output: made as the page loads, at rest, so that the player's first key
// only wakes it; kept running while the player is there, so that a key's tone starts as soon
// as the engine can play it; put to rest while the tab is hidden, while the sound is off, and
// once the player has gone (no key and no tone for kRestAfterIdleMs).
export const kSampleRateHz = 48000;
// A running output costs the machine a little all the time (the engine renders silence, the
// device stays awake), but waking one holds the next tone back by up to a tenth of a second.
// A player reading the battle or deciding a move pauses for seconds, rarely a minute; three
// minutes without a key or a tone is a player who has gone, and their first key back may wait.
export const kRestAfterIdleMs = 3 * 60 * 1000;
// Runs `then` in a task of its own once the frame that the current task draws is on the screen,
// at once in a hidden tab, where no frame comes. Not on a timer: the page's timers may be a
// test's, held still.
function afterNextFrame(then) {
  const task = () => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      then();
    };
    channel.port2.postMessage(null);
  };
  if (document.visibilityState === "hidden") task();
  else requestAnimationFrame(task);
}

export class AudioOutput {
  // With `rendering` (an OfflineAudioContext), that is the output: running from the start, and
  // never woken nor put to rest.
  constructor(onTrouble, rendering = null) {
    this.onTrouble = onTrouble;
    this.rendering = rendering;
    this.context = rendering;
    // A rest asked of the output that it may not have come to yet: its state still says running.
    this.restAsked = false;
    this.resumesPending = 0;
    // Where on the output its last tone ends, in seconds: it does not rest before.
    this.lastEndTime = 0;
    this.restTimer = null;
    // When, on the page's clock, the output rests if neither a key nor a tone comes first.
    this.restDueAt = null;
    this.troubleSaid = false;
  }

  // The output's promises fail only when the device does; the game goes on silent.
  trouble(error) {
    if (this.troubleSaid) return;
    this.troubleSaid = true;
    this.onTrouble(`No sound: ${error && error.message ? error.message : error}`);
  }

  // Made before the player's first key, since making one holds the page: Chromium's for a tenth
  // of a second and more on a busy machine, and WebKit's first wake takes five times as long
  // for an output made in the same task. Browsers let a page make an output before any key,
  // but it stays silent until one: where one starts running anyway, it rests until the player
  // is there. The smallest output buffer the device has (latency hint 0) keeps a key's tone
  // close to it.
  open() {
    if (this.context) return;
    try {
      this.context = new AudioContext({ sampleRate: kSampleRateHz, latencyHint: 0 });
      if (this.context.state === "running") this.suspend();
    } catch (error) {
      this.trouble(error);
    }
  }

  // Whether a run can take its place on the output now; a rendering is ready from the start.
  running() {
    return this.rendering !== null || (this.context !== null && this.context.state === "running");
  }

  // The resume itself goes once the frame the key draws is on the screen: WebKit's holds the
  // page while it opens the device, a few hundredths of a second at rest and far longer on a
  // busy machine, and the key's first sight of the game would wait for it. The browsers let
  // sound start for some time after the key, not only in its own event.
  //
  // An output that runs, with no rest asked of it, is not asked again: WebKit's takes a resume
  // of a running output as a new start, and what plays then comes late, by as much as a tenth
  // of a second.
  resume() {
    const context = this.context;
    if (this.rendering || (context.state === "running" && !this.restAsked)) return Promise.resolve();
    this.restAsked = false;
    this.resumesPending += 1;
    return new Promise((resolve) => afterNextFrame(resolve)).then(() => {
      // A rest asked meanwhile (a key, then the tab hidden at once) is the later of the two; an
      // output woken meanwhile by an earlier wake needs no other.
      if (this.restAsked || context.state === "running") return undefined;
      return context.resume().catch((error) => this.trouble(error));
    }).finally(() => {
      this.resumesPending -= 1;
    });
  }

  // Also while a wake is still on its way: the output's calls take their turns, so it ends at
  // rest.
  suspend() {
    const context = this.context;
    if (this.rendering) return;
    if (context.state === "running" || this.resumesPending > 0) {
      this.restAsked = true;
      context.suspend().catch((error) => this.trouble(error));
    }
  }

  // The output runs (or wakes) and its rest is put off for the idle time from now. A wake on its
  // way is not asked again, unless a rest was asked after it.
  keepRunning() {
    if (!this.context || this.rendering) return;
    if ((this.context.state !== "running" && this.resumesPending === 0) || this.restAsked) this.resume();
    this.restWhenIdle(kRestAfterIdleMs);
  }

  restWhenIdle(afterMs) {
    clearTimeout(this.restTimer);
    this.restDueAt = performance.now() + afterMs;
    this.restTimer = setTimeout(() => {
      this.restTimer = null;
      // A tone still on the output (a long tune, a replay) keeps it running for another while.
      const left = this.lastEndTime - this.context.currentTime;
      if (left > 0) {
        this.restWhenIdle(Math.ceil(left * 1000) + kRestAfterIdleMs);
        return;
      }
      this.restDueAt = null;
      this.suspend();
    }, afterMs);
  }

  stopRunning() {
    clearTimeout(this.restTimer);
    this.restTimer = null;
    this.restDueAt = null;
    if (this.context) this.suspend();
  }
}
