// "Reduce flashing": at most a few colour changes a second reach any cell of the canvas. The
// win and lose screens write their slogan over itself in a new colour every clock tick, some
// 18 times a second; with the setting on, such a recolouring is shown at once only if the cell
// last changed long enough ago, and otherwise once it may, in whatever colours the cell then
// holds. The screen model, the game's pace and its sound never wait for it. A cell whose glyph
// changes is always drawn at once, so that figures move and text appears as the game writes.
const kCells = 80 * 25;
// Two changes this far apart at the least: no more than 3 in any second, seen on a display
// whose frames come every 1/60 s or later.
export const kShortestGapMs = 400;
// Cells recoloured together are drawn together, though their times differ by a little.
const kTogetherMs = 25;

export class FlashLimiter {
  // `redraw(indices)` draws the cells whose recolouring was held back, once it may be shown.
  constructor(redraw, now = () => performance.now()) {
    this.redraw = redraw;
    this.now = now;
    this.enabled = false;
    this.changedAt = new Float64Array(kCells).fill(-Infinity);
    this.held = new Set();
    this.timer = null;
  }

  setEnabled(enabled) {
    this.enabled = enabled;
    if (!enabled) this.release();
  }

  // The canvas has just changed this cell's look.
  changed(index) {
    this.changedAt[index] = this.now();
  }

  holds(index) {
    return this.held.has(index);
  }

  letGo(index) {
    this.held.delete(index);
  }

  // Whether the cell may take new colours on the canvas now; if not, it is redrawn later.
  mayRecolour(index) {
    if (!this.enabled || this.now() - this.changedAt[index] >= kShortestGapMs) return true;
    this.held.add(index);
    this.wake();
    return false;
  }

  wake() {
    if (this.timer !== null || this.held.size === 0) return;
    let soonest = Infinity;
    for (const index of this.held) soonest = Math.min(soonest, this.changedAt[index] + kShortestGapMs);
    this.timer = setTimeout(() => {
      this.timer = null;
      const due = [];
      const now = this.now();
      for (const index of this.held) {
        if (now - this.changedAt[index] >= kShortestGapMs - kTogetherMs) due.push(index);
      }
      for (const index of due) this.held.delete(index);
      this.redraw(due);
      this.wake();
    }, Math.max(0, soonest - this.now()));
  }

  // Everything held back is drawn now.
  release() {
    clearTimeout(this.timer);
    this.timer = null;
    const all = [...this.held];
    this.held.clear();
    this.redraw(all);
  }

  // The text area's cells moved up by `moved`, with the pixels: their times and holds go along.
  scroll(moved, textAreaCells) {
    this.changedAt.copyWithin(0, moved, textAreaCells);
    const held = new Set();
    for (const index of this.held) {
      if (index >= textAreaCells) held.add(index);
      else if (index >= moved) held.add(index - moved);
    }
    this.held = held;
  }
}
