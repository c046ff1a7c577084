// The text screen on a canvas, 80x25 as the game tells it with its tables: each cell its code page 437 glyph from the page's bitmap
// font in the text-mode palette, the blinking colours blinking, and the underline caret. Only
// the cells handed over are drawn, at one canvas pixel a text-mode pixel; page-fit.js scales
// it for the window. With "reduce flashing" on, a flash limiter paces the recolouring of cells.
import { FlashLimiter } from "./flash-limiter.js";

const kCellWidth = 8;
const kCellHeight = 16;
// The text mode toggles blinking characters every 16 frames of its 70 Hz display.
const kBlinkHalfPeriodMs = (16 / 70.086) * 1000;
// With flashing reduced, a blink takes three times as long: under 3 changes a second.
const kSlowBlinkHalfPeriodMs = 3 * kBlinkHalfPeriodMs;

export class TextScreen {
  constructor(canvas) {
    this.canvas = canvas;
    this.draw = canvas.getContext("2d", { alpha: false });
    this.draw.imageSmoothingEnabled = false;
    this.setSize({ columns: 0, rows: 0, textAreaRows: 0 });
    this.limiter = new FlashLimiter((indices) => {
      for (const index of indices) this.drawCell(index);
      this.changedCanvas();
    });
    // Called after the canvas has changed, for a scaled copy of it.
    this.onCanvasChange = null;
    this.cursor = { row: 1, column: 1, visible: false };
    this.caretColour = 7;
    // Whether the game has the keyboard: its caret is drawn hollow while a control of the page
    // has it, as a terminal draws its cursor in a window that is not the one typed in.
    this.keyboardHere = true;
    this.unicodeOfCode = null;
    this.cellLayout = null;
    this.paletteCss = null;
    this.palette = null;
    this.glyphAtlases = null;  // one strip of all 256 glyphs per foreground colour
    this.blinking = new Set();
    this.blinkOn = true;
    this.blinkTimer = null;
    this.cellsDrawn = 0;
  }

  // The screen's size: its columns, its rows, and the rows at its top that scroll (the rows
  // below them stay). Every cell blank.
  setSize({ columns, rows, textAreaRows }) {
    this.columns = columns;
    this.rows = rows;
    this.cells = columns * rows;
    this.textAreaCells = textAreaRows * columns;
    this.codes = new Uint8Array(this.cells).fill(32);
    this.foregrounds = new Uint8Array(this.cells).fill(7);
    this.backgrounds = new Uint8Array(this.cells);
    // What the canvas shows in each cell, which differs from the cells above only while the
    // flash limiter holds a recolouring back.
    this.shownCodes = new Uint8Array(this.cells).fill(32);
    this.shownForegrounds = new Uint8Array(this.cells).fill(7);
    this.shownBackgrounds = new Uint8Array(this.cells);
  }

  // The game's screen size, code page 437 table and palette, so that the page shows and
  // reports the cells exactly as the terminal does, and how the game packs a cell: each
  // field's shift and mask.
  setTables(size, unicodeOfCode, palette, cellLayout) {
    this.setSize(size);
    this.unicodeOfCode = unicodeOfCode;
    this.cellLayout = cellLayout;
    this.palette = Array.from(palette);
    this.paletteCss = [];
    for (let colour = 0; colour < 16; ++colour) {
      this.paletteCss.push(`rgb(${palette[colour * 3]},${palette[colour * 3 + 1]},${palette[colour * 3 + 2]})`);
    }
  }

  // The font: 16 bytes a glyph, one a row, the leftmost pixel in the top bit.
  setFont(glyphBits) {
    this.glyphAtlases = [];
    for (let colour = 0; colour < 16; ++colour) {
      const strip = document.createElement("canvas");
      strip.width = 256 * kCellWidth;
      strip.height = kCellHeight;
      const stripDraw = strip.getContext("2d");
      const pixels = stripDraw.createImageData(strip.width, strip.height);
      for (let code = 0; code < 256; ++code) {
        for (let y = 0; y < kCellHeight; ++y) {
          const bits = glyphBits[code * kCellHeight + y];
          for (let x = 0; x < kCellWidth; ++x) {
            if (!(bits & (0x80 >> x))) continue;
            const at = (y * strip.width + code * kCellWidth + x) * 4;
            pixels.data.set([this.palette[colour * 3], this.palette[colour * 3 + 1], this.palette[colour * 3 + 2], 255], at);
          }
        }
      }
      stripDraw.putImageData(pixels, 0, 0);
      this.glyphAtlases.push(strip);
    }
  }

  get reducingFlashes() {
    return this.limiter.enabled;
  }

  reduceFlashes(enabled) {
    if (enabled === this.limiter.enabled) return;
    this.limiter.setEnabled(enabled);
    // The blink takes its new pace.
    if (this.blinkTimer !== null) {
      clearInterval(this.blinkTimer);
      this.blinkTimer = null;
      this.keepBlinking();
    }
  }

  changedCanvas() {
    if (this.onCanvasChange) this.onCanvasChange();
  }

  cursorIndex() {
    const { row, column } = this.cursor;
    return column <= this.columns ? (row - 1) * this.columns + (column - 1) : -1;
  }

  drawCell(index) {
    const x = (index % this.columns) * kCellWidth;
    const y = Math.floor(index / this.columns) * kCellHeight;
    // A cell whose recolouring is held back keeps the colours it shows, also when the caret
    // or the blink draws it again.
    const held = this.limiter.holds(index);
    const code = held ? this.shownCodes[index] : this.codes[index];
    const foreground = held ? this.shownForegrounds[index] : this.foregrounds[index];
    const background = held ? this.shownBackgrounds[index] : this.backgrounds[index];
    const shown = this.blinkOn || foreground < 16;
    this.draw.fillStyle = this.paletteCss[background & 7];
    this.draw.fillRect(x, y, kCellWidth, kCellHeight);
    if (code !== this.shownCodes[index] || foreground !== this.shownForegrounds[index] ||
        background !== this.shownBackgrounds[index]) {
      this.shownCodes[index] = code;
      this.shownForegrounds[index] = foreground;
      this.shownBackgrounds[index] = background;
    }
    if (shown && code !== 32 && code !== 0 && code !== 255) {
      this.draw.drawImage(this.glyphAtlases[foreground & 15], code * kCellWidth, 0, kCellWidth,
                          kCellHeight, x, y, kCellWidth, kCellHeight);
    }
    if (this.cursor.visible && index === this.cursorIndex() && (this.blinkOn || this.caretColour < 16)) {
      // The text mode's underline caret, the cell's last two scan lines, in the colour the
      // next character will be written in; with the keyboard elsewhere, the cell's outline.
      if (this.keyboardHere) {
        this.draw.fillStyle = this.paletteCss[this.caretColour & 15];
        this.draw.fillRect(x, y + kCellHeight - 2, kCellWidth, 2);
      } else {
        this.draw.strokeStyle = this.paletteCss[this.caretColour & 15];
        this.draw.lineWidth = 1;
        this.draw.strokeRect(x + 0.5, y + 0.5, kCellWidth - 1, kCellHeight - 1);
      }
    }
    ++this.cellsDrawn;
  }

  setCell(index, code, foreground, background) {
    this.codes[index] = code;
    this.foregrounds[index] = foreground;
    this.backgrounds[index] = background;
    if (foreground >= 16) this.blinking.add(index);
    else this.blinking.delete(index);
    const recolouring = code === this.shownCodes[index] &&
                        (foreground !== this.shownForegrounds[index] || background !== this.shownBackgrounds[index]);
    if (recolouring && !this.limiter.mayRecolour(index)) return;
    const newColours = foreground !== this.shownForegrounds[index] || background !== this.shownBackgrounds[index];
    // Drawn now as it stands: nothing more of it is held back.
    this.limiter.letGo(index);
    this.drawCell(index);
    if (newColours) this.limiter.shownAtOnce();
  }

  // Cells packed as the game's back end hands them over: place, code, foreground, background.
  drawCells(cells) {
    const { place, code, foreground, background } = this.cellLayout;
    for (const cell of cells) {
      this.setCell((cell >>> place.shift) & place.mask, (cell >>> code.shift) & code.mask,
                   (cell >>> foreground.shift) & foreground.mask,
                   (cell >>> background.shift) & background.mask);
    }
    this.keepBlinking();
    this.changedCanvas();
  }

  // Moves rows 1-24 up by whole rows, pixels and cells alike; the rows brought in keep their
  // old contents until the game's next cells are drawn over them.
  scrollTextArea(rows) {
    const moved = rows * this.columns;
    if (moved <= 0 || moved >= this.textAreaCells) return;
    for (const cells of [this.codes, this.foregrounds, this.backgrounds, this.shownCodes,
                         this.shownForegrounds, this.shownBackgrounds]) {
      cells.copyWithin(0, moved, this.textAreaCells);
    }
    const blinking = new Set();
    for (const index of this.blinking) {
      if (index >= this.textAreaCells) blinking.add(index);
      else if (index >= moved) blinking.add(index - moved);
    }
    for (let index = this.textAreaCells - moved; index < this.textAreaCells; ++index) {
      if (this.foregrounds[index] >= 16) blinking.add(index);
    }
    this.blinking = blinking;
    this.limiter.scroll(moved, this.textAreaCells);
    const height = (this.textAreaCells - moved) / this.columns * kCellHeight;
    this.draw.drawImage(this.canvas, 0, rows * kCellHeight, this.canvas.width, height,
                        0, 0, this.canvas.width, height);
    // The caret moved up with the pixels; the cells it now lies on, and its own, are drawn anew.
    const caret = this.cursorIndex();
    if (caret >= moved && caret < this.textAreaCells) this.drawCell(caret - moved);
    if (caret >= 0) this.drawCell(caret);
    this.changedCanvas();
  }

  showCursor(row, column, visible, foreground) {
    const before = this.cursorIndex();
    Object.assign(this.cursor, { row, column, visible });
    this.caretColour = foreground;
    if (before >= 0) this.drawCell(before);
    if (this.cursorIndex() >= 0) this.drawCell(this.cursorIndex());
    this.changedCanvas();
  }

  // The keyboard has come to the game, or gone to one of the page's controls.
  keyboardMoved(here) {
    if (here === this.keyboardHere) return;
    this.keyboardHere = here;
    if (this.cursor.visible && this.cursorIndex() >= 0) {
      this.drawCell(this.cursorIndex());
      this.changedCanvas();
    }
  }

  // A screen of the page's own, outside the game: one line of text on a blank screen.
  showText(row, text, foreground) {
    for (let index = 0; index < this.cells; ++index) this.setCell(index, 32, 7, 0);
    const column = Math.floor((this.columns - text.length) / 2);
    for (let i = 0; i < text.length; ++i) {
      this.setCell((row - 1) * this.columns + column + i, text.charCodeAt(i), foreground, 0);
    }
    this.keepBlinking();
    this.changedCanvas();
  }

  // A timer only while something blinks.
  keepBlinking() {
    if (this.blinking.size > 0 && this.blinkTimer === null) {
      this.blinkTimer = setInterval(() => {
        this.blinkOn = !this.blinkOn;
        for (const index of this.blinking) this.drawCell(index);
        this.changedCanvas();
      }, this.limiter.enabled ? kSlowBlinkHalfPeriodMs : kBlinkHalfPeriodMs);
    } else if (this.blinking.size === 0 && this.blinkTimer !== null) {
      clearInterval(this.blinkTimer);
      this.blinkTimer = null;
      this.blinkOn = true;
    }
  }

  // What the screen shows: each row as a string of its characters, the colours, and the cursor.
  view() {
    const text = [];
    const foreground = [];
    const background = [];
    for (let row = 0; row < this.rows; ++row) {
      let line = "";
      for (let column = 0; column < this.columns; ++column) {
        const code = this.codes[row * this.columns + column];
        line += String.fromCodePoint(this.unicodeOfCode ? this.unicodeOfCode[code] : code);
      }
      text.push(line);
      foreground.push(Array.from(this.foregrounds.subarray(row * this.columns, (row + 1) * this.columns)));
      background.push(Array.from(this.backgrounds.subarray(row * this.columns, (row + 1) * this.columns)));
    }
    return { text, foreground, background, cursor: { ...this.cursor } };
  }
}
