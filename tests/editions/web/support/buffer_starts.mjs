// Where on the audio output each of the page's buffers starts, and from how far into it, beside
// the audio clock as the page itself last read it before placing the buffer. The audio clock
// moves on by itself, by as many blocks as a busy machine lets pass, so only the page's own
// reading says whether a buffer was placed at a moment already gone.
//
// For page.evaluateOnNewDocument. Each start is a { when, offset, seconds, now } in
// window.bufferStarts, with what window.bufferStartNote() returns, where a test defines it.
export function watchBufferStartsScript() {
  window.bufferStarts = [];
  const clock = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, "currentTime");
  let lastRead = null;
  Object.defineProperty(BaseAudioContext.prototype, "currentTime", {
    configurable: true,
    enumerable: clock.enumerable,
    get() {
      lastRead = clock.get.call(this);
      return lastRead;
    },
  });
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when = 0, offset = 0, ...rest) {
    const note = window.bufferStartNote ? window.bufferStartNote() : {};
    window.bufferStarts.push({ when, offset, seconds: this.buffer.duration, now: lastRead, ...note });
    return start.call(this, when, offset, ...rest);
  };
}

// Whether a buffer starts no earlier than the moment the page read on the audio clock (placed
// on a whole frame at or after it), and from a part of it still to be heard.
export const startsFromNowOn = (start) =>
  start.now !== null && start.when >= start.now - 1e-9 && start.offset < start.seconds;
