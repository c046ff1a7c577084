// "Reduce flashing": at most a few colour changes a second reach the canvas. The win and lose
// screens write their slogan over itself in a new colour every clock tick, some 18 times a
// second; with the setting on, a recolouring is shown only with the next batch, in whatever
// colours the cell then holds. One batch at most every kShortestGapMs across the whole canvas,
// so that cells recoloured at slightly different moments (a slogan written cell by cell) change
// together and a row never flashes more often than one cell may. The screen model, the game's
// pace and its sound never wait for it. A cell whose glyph changes is always drawn at once, so
// that figures move and text appears as the game writes; when it comes in new colours, that is
// a change the eye takes in too, and the next batch keeps its distance from it.
// Two changes this far apart at the least: no more than 3 in any second, seen on a display
// whose frames come every 1/60 s or later.
export const kShortestGapMs = 400;
// A batch waits this long for the recolourings that belong with it.
const kTogetherMs = 25;

export class FlashLimiter {
  // `redraw(indices)` draws the cells whose recolouring was held back, once it may be shown.
  constructor(redraw, now = () => performance.now()) {
    this.redraw = redraw;
    this.now = now;
    this.enabled = false;
    this.held = new Set();
    this.timer = null;
    // When the last batch of recolourings reached the canvas.
    this.batchAt = -Infinity;
  }

  setEnabled(enabled) {
    this.enabled = enabled;
    if (!enabled) this.release();
  }

  holds(index) {
    return this.held.has(index);
  }

  letGo(index) {
    this.held.delete(index);
  }

  // Whether the cell may take new colours on the canvas now. With the setting on, never at
  // once: it is redrawn with the next batch, which gathers every recolouring of the next
  // moment (the rest of the slogan, written over a few milliseconds) and comes no sooner than
  // kShortestGapMs after the batch before.
  mayRecolour(index) {
    if (!this.enabled) return true;
    this.held.add(index);
    this.wake();
    return false;
  }

  wake() {
    if (this.timer !== null || this.held.size === 0) return;
    const due = Math.max(this.batchAt + kShortestGapMs, this.now() + kTogetherMs);
    this.timer = setTimeout(() => {
      this.timer = null;
      this.batchAt = this.now();
      const batch = [...this.held];
      this.held.clear();
      this.redraw(batch);
    }, Math.max(0, due - this.now()));
  }

  // A cell was drawn at once in new colours (its glyph changed): the next batch comes no sooner
  // than kShortestGapMs after it, also one already on its way.
  shownAtOnce() {
    if (!this.enabled) return;
    this.batchAt = this.now();
    if (this.timer === null) return;
    clearTimeout(this.timer);
    this.timer = null;
    this.wake();
  }

  // Everything held back is drawn now.
  release() {
    clearTimeout(this.timer);
    this.timer = null;
    const all = [...this.held];
    this.held.clear();
    this.redraw(all);
  }

  // The text area's cells moved up by `moved`, with the pixels: their holds go along.
  scroll(moved, textAreaCells) {
    const held = new Set();
    for (const index of this.held) {
      if (index >= textAreaCells) held.add(index);
      else if (index >= moved) held.add(index - moved);
    }
    this.held = held;
  }
}
