// The page's sound: the buffers the game's synthesizer renders, each scheduled at its exact
// frame on the audio clock, a short lead behind the tone timeline, on the page's audio output
// (audio-output.js), which runs while the player is there. The pace is the tone timeline's
// alone: the audio clock only says where on the output each run of samples goes.
import { AudioOutput, kSampleRateHz } from "./audio-output.js";
import { readSetting, writeSetting } from "./storage.js";
import { lengthenedAtStart } from "./tone-lengthening.js";

export { kSampleRateHz };
// How far ahead of the output a run is scheduled: enough for the game's wake-ups between two
// tones and for the flush of a tone's last edges just after its end. A buffer that still comes
// after its time makes the next runs lead by a step more, up to the longest lead; each run
// that goes by with every buffer on time takes a little of it back, down to the first lead, so
// that a moment of a busy machine does not slow every key's tone after it.
const kFirstLeadSeconds = 0.02;
const kLeadStepSeconds = 0.01;
const kLeadBackSeconds = 0.002;
const kLongestLeadSeconds = 0.08;
const kSetting = "kazootron.sound";
// A run's first tone starts as soon as the output can play it, however long the lead: it is
// lengthened by whole periods of its own at the front, so that its end, and the rest of the
// run, stay at their place a lead behind the timeline. A key's tone is then as early as the
// engine allows, and the tones after it keep the lead they need. Less than a millisecond
// earlier is not worth the copy.
const kShortestGainFrames = 48;
const kLive = 0;
const kOffline = 1;

export class PageSound {
  // `clock` is the game's; `flush` renders what is left of a run once no tone has joined it.
  // With `rendering` (an OfflineAudioContext), the sound plays into that in place of the
  // device: the same path, run at once and whole.
  constructor(clock, flush, onTrouble, rendering = null) {
    this.clock = clock;
    this.flush = flush;
    this.onTrouble = onTrouble;
    this.rendering = rendering;
    this.output = new AudioOutput(onTrouble, rendering);
    this.enabled = rendering !== null || readSetting(kSetting) !== "off";
    this.held = false;
    // The live run: its origin on the game's clock, the audio frame of its sample 0 while it has
    // a place on the output, and its buffers still to be heard (for the output that wakes, and
    // for sound turned on mid-run, which plays the rest of the run from there).
    this.live = null;
    // The sound rendered offline while renderOffline runs: a PageSound of its own.
    this.offline = null;
    this.sources = new Set();
    this.flushTimer = null;
    this.lateBuffers = 0;
    this.leadSeconds = kFirstLeadSeconds;
  }

  sampleRateHz() {
    return kSampleRateHz;
  }

  get context() {
    return this.output.context;
  }

  get restDueAt() {
    return this.output.restDueAt;
  }

  get lastEndTime() {
    return this.output.lastEndTime;
  }

  // The output is made as the page loads, with the sound on; with it off, only once it is
  // turned on.
  openContext() {
    if (this.enabled) this.output.open();
  }

  // A key or a tap: the player is there, and it is the moment a browser lets a silent output
  // start.
  gesture() {
    this.keepRunning();
    if (this.context && this.enabled && !this.held && this.context.state !== "running" &&
        this.live && this.live.anchor === null && this.soundToCome(this.live)) {
      this.placeWhenRunning(this.live);
    }
  }

  keepRunning() {
    if (this.enabled && !this.held) this.output.keepRunning();
  }

  beginRun(target, originMs) {
    if (target === kOffline) {
      this.offline?.beginRun(kLive, originMs);
      return;
    }
    this.keepRunning();
    if (this.live && !this.live.late && this.live.anchor !== null) {
      this.leadSeconds = Math.max(kFirstLeadSeconds, this.leadSeconds - kLeadBackSeconds);
    }
    // A run that begins with the sound on is heard whole, even if the output wakes late.
    this.live = { originMs, anchor: null, buffers: [], late: false, whole: this.enabled };
    this.placeWhenRunning(this.live);
  }

  // Gives the run its place on the output once the output runs; a run begun while the output
  // rests waits for it to wake, so that it is not heard late by the time waking takes.
  placeWhenRunning(run) {
    if (!this.context || !this.enabled || this.held) return;
    // Even a running context may have a rest on its way; a resume after it undoes it.
    const resumed = this.output.resume();
    if (this.output.running()) {
      this.place(run);
      return;
    }
    resumed.then(() => {
      if (this.live === run && run.anchor === null && this.enabled && !this.held &&
          this.output.running()) {
        this.place(run);
      }
    });
  }

  place(run) {
    const context = this.context;
    const lead = (run.originMs - this.clock.now()) / 1000;
    run.anchor = Math.round((context.currentTime + this.leadSeconds + lead) * kSampleRateHz);
    if (run.whole) {
      run.anchor = Math.max(run.anchor, Math.ceil(context.currentTime * kSampleRateHz));
      run.whole = false;
    }
    // A run placed before any of it is rendered (the output running) starts early; one placed
    // once the output has woken plays what is still to come.
    run.early = this.rendering === null && run.buffers.length === 0;
    for (const { first, samples } of run.buffers) this.schedule(run, first, samples, true);
  }

  playSamples(target, firstSample, samples) {
    if (target === kOffline) {
      this.offline?.playSamples(kLive, firstSample, samples);
      return;
    }
    const run = this.live;
    if (!run) return;
    this.keep(run, firstSample, samples);
    if (run.anchor !== null) this.schedule(run, firstSample, samples, false);
  }

  bufferOf(context, samples) {
    const buffer = context.createBuffer(1, samples.length, kSampleRateHz);
    buffer.copyToChannel(samples, 0);
    return buffer;
  }

  // The run's buffers still to be heard; those wholly past on the game's clock go.
  keep(run, first, samples) {
    run.buffers.push({ first, samples });
    const nowSample = ((this.clock.now() - run.originMs) / 1000) * kSampleRateHz;
    while (run.buffers.length > 1 && run.buffers[0].first + run.buffers[0].samples.length < nowSample) {
      run.buffers.shift();
    }
  }

  // `catchingUp`: buffers that came before the run had its place, of which only what is still
  // to come is played; any other buffer that comes after its time is a late one.
  schedule(run, first, samples, catchingUp) {
    const context = this.context;
    let frame = run.anchor + first;
    const nowFrame = Math.ceil(context.currentTime * kSampleRateHz);
    if (run.early && first === 0 && !catchingUp && frame - nowFrame >= kShortestGainFrames) {
      const lengthened = lengthenedAtStart(samples, frame - nowFrame);
      if (lengthened) {
        frame -= lengthened.length - samples.length;
        samples = lengthened;
        // Only quiet lies before now: the rest is played from there.
        catchingUp = true;
      }
    }
    run.early = false;
    let offset = 0;
    if (frame < nowFrame) {
      if (catchingUp) {
        offset = nowFrame - frame;
        if (offset >= samples.length) return;
      } else {
        ++this.lateBuffers;
        if (!run.late) {
          this.leadSeconds = Math.min(kLongestLeadSeconds, this.leadSeconds + kLeadStepSeconds);
        }
        run.late = true;
      }
    }
    const source = context.createBufferSource();
    source.buffer = this.bufferOf(context, samples);
    source.connect(context.destination);
    // A run begun behind the audio clock may have its first tones due before time zero, which
    // the output refuses (WebKit's clock stands at zero until the output runs): they start at
    // once.
    source.start(Math.max(0, (frame + offset) / kSampleRateHz), offset / kSampleRateHz);
    this.sources.add(source);
    source.onended = () => this.sources.delete(source);
    this.output.lastEndTime = Math.max(this.output.lastEndTime, (frame + samples.length) / kSampleRateHz);
  }

  stopAt(target, sample) {
    if (target === kOffline) {
      this.offline?.stopAt(kLive, sample);
      return;
    }
    const run = this.live;
    if (!run) return;
    run.buffers = run.buffers.filter((buffer) => buffer.first < sample)
      .map(({ first, samples }) => ({ first, samples: samples.subarray(0, sample - first) }));
    if (run.anchor === null) return;
    const when = Math.max((run.anchor + sample) / kSampleRateHz, this.context.currentTime);
    for (const source of this.sources) source.stop(when);
  }

  // One timer after each tone: if no tone has joined it by then, the last edges are rendered.
  flushAt(clockMs) {
    // A rendering is flushed by the game's renderer itself, at once.
    if (this.rendering) return;
    clearTimeout(this.flushTimer);
    this.flushTimer = setTimeout(() => {
      this.flushTimer = null;
      this.flush();
    }, Math.max(0, Math.ceil(clockMs - this.clock.now())));
  }

  // The run stops where the game's clock stops, and on release takes a new place on the output,
  // from where the clock stood: the output's waking never eats into the lead.
  hold() {
    this.held = true;
    this.silence();
    this.output.stopRunning();
  }

  // The player is back: the output wakes now, before their next key.
  release() {
    this.held = false;
    this.keepRunning();
    if (this.context && this.enabled && this.live && this.soundToCome(this.live)) {
      this.placeWhenRunning(this.live);
    }
  }

  // Whether any of the run is still to be heard, on the game's clock.
  soundToCome(run) {
    const last = run.buffers[run.buffers.length - 1];
    if (!last) return false;
    const endMs = run.originMs + ((last.first + last.samples.length) / kSampleRateHz) * 1000;
    return endMs > this.clock.now();
  }

  silence() {
    for (const source of this.sources) source.stop();
    this.sources.clear();
    if (this.live) this.live.anchor = null;
  }

  // Sound off stops what is playing and opens nothing; sound on mid-run plays the rest of the
  // run from where the timeline is. The choice is kept for the next visit.
  setEnabled(enabled, gameStarted) {
    this.enabled = enabled;
    writeSetting(kSetting, enabled ? "on" : "off");
    if (!enabled) {
      this.silence();
      this.output.stopRunning();
    } else {
      this.openContext();
      if (!gameStarted) return;
      this.keepRunning();
      if (this.live && this.live.anchor === null && this.soundToCome(this.live)) {
        this.placeWhenRunning(this.live);
      }
    }
  }

  // What the game's renderer sends meanwhile (its offline target), played through this same
  // path into an offline rendering of `frames` frames in place of the device: what a player
  // would hear, sample for sample, placed by the game's clock standing at the first run's
  // origin.
  async renderOffline(frames, render) {
    const context = new OfflineAudioContext(1, frames, kSampleRateHz);
    let standing = null;
    const clock = { now: () => standing ?? 0 };
    const offline = new PageSound(clock, () => {}, (text) => this.onTrouble(text), context);
    const beginRun = offline.beginRun.bind(offline);
    offline.beginRun = (target, originMs) => {
      standing ??= originMs;
      beginRun(target, originMs);
    };
    this.offline = offline;
    try {
      render();
    } finally {
      this.offline = null;
    }
    const rendered = await context.startRendering();
    return rendered.getChannelData(0);
  }
}
