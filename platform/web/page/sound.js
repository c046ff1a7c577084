// The page's sound: the buffers the game's synthesizer renders, each scheduled at its exact
// frame on the audio clock, a fixed latency behind the tone timeline. The audio output rests
// once the timeline is quiet, so a game waiting for a key costs nothing, and it is held with
// the game while the tab is hidden.
import { readSetting, writeSetting } from "./storage.js";

export const kSampleRateHz = 48000;
// Every buffer is scheduled before it is due at this latency, a tone's last edges included.
const kLatencySeconds = 0.08;
const kSetting = "kazootron.sound";
const kLive = 0;
const kOffline = 1;

export class PageSound {
  // `clock` is the game's; `flush` renders what is left of a run once no tone has joined it.
  constructor(clock, flush, onTrouble) {
    this.clock = clock;
    this.flush = flush;
    this.onTrouble = onTrouble;
    this.enabled = readSetting(kSetting) !== "off";
    this.context = null;
    this.held = false;
    this.runs = [null, null];  // per target: the audio frame of the run's sample 0
    this.offline = null;
    this.sources = new Set();
    this.lastEndTime = 0;
    this.flushTimer = null;
    this.restTimer = null;
    this.lateBuffers = 0;
  }

  sampleRateHz() {
    return kSampleRateHz;
  }

  // Opened on the player's first key or click, since browsers allow sound only after one.
  openContext() {
    if (this.context || !this.enabled) return;
    try {
      this.context = new AudioContext({ sampleRate: kSampleRateHz, latencyHint: "interactive" });
    } catch (error) {
      this.onTrouble(`No sound: ${error.message}`);
    }
  }

  beginRun(target, originMs) {
    if (target === kOffline) {
      this.runs[kOffline] = 0;
      return;
    }
    const context = this.context;
    if (!context || !this.enabled) {
      this.runs[kLive] = null;
      return;
    }
    clearTimeout(this.restTimer);
    // Even a running context may have a rest on its way; a resume after it undoes it.
    if (!this.held) context.resume();
    const lead = (originMs - this.clock.now()) / 1000;
    this.runs[kLive] = Math.round((context.currentTime + kLatencySeconds + lead) * kSampleRateHz);
  }

  playSamples(target, firstSample, samples) {
    const anchor = this.runs[target];
    const context = target === kOffline ? this.offline : this.context;
    if (anchor === null || !context) return;
    const buffer = context.createBuffer(1, samples.length, kSampleRateHz);
    buffer.copyToChannel(samples, 0);
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    const frame = anchor + firstSample;
    source.start(frame / kSampleRateHz);
    if (target === kLive) {
      if (frame / kSampleRateHz < context.currentTime) ++this.lateBuffers;
      this.sources.add(source);
      source.onended = () => this.sources.delete(source);
      this.lastEndTime = Math.max(this.lastEndTime, (frame + samples.length) / kSampleRateHz);
    }
  }

  stopAt(target, sample) {
    const anchor = this.runs[target];
    if (target !== kLive || anchor === null || !this.context) return;
    const when = Math.max((anchor + sample) / kSampleRateHz, this.context.currentTime);
    for (const source of this.sources) source.stop(when);
  }

  // One timer after each tone: if no tone has joined it by then, the last edges are rendered
  // and, once they have played, the audio output rests.
  flushAt(clockMs) {
    clearTimeout(this.flushTimer);
    this.flushTimer = setTimeout(() => {
      this.flushTimer = null;
      this.flush();
      this.restWhenPlayed();
    }, Math.max(0, Math.ceil(clockMs - this.clock.now())));
  }

  restWhenPlayed() {
    const context = this.context;
    if (!context) return;
    clearTimeout(this.restTimer);
    const left = Math.max(0, this.lastEndTime - context.currentTime) + 0.25;
    this.restTimer = setTimeout(() => {
      if (this.flushTimer === null && context.state === "running") context.suspend();
    }, left * 1000);
  }

  hold() {
    this.held = true;
    if (this.context && this.context.state === "running") this.context.suspend();
  }

  release() {
    this.held = false;
    if (this.context && this.lastEndTime > this.context.currentTime) this.context.resume();
  }

  // Sound off stops what is playing and opens nothing; the choice is kept for the next visit.
  setEnabled(enabled, gameStarted) {
    this.enabled = enabled;
    writeSetting(kSetting, enabled ? "on" : "off");
    if (!enabled) {
      for (const source of this.sources) source.stop();
      this.runs[kLive] = null;
      if (this.context && this.context.state === "running") this.context.suspend();
    } else if (gameStarted) {
      this.openContext();
    }
  }

  // One steady tone through the page's own sound path, rendered offline.
  async renderOffline(frames, render) {
    this.offline = new OfflineAudioContext(1, frames, kSampleRateHz);
    render();
    const rendered = await this.offline.startRendering();
    this.offline = null;
    return rendered.getChannelData(0);
  }
}
