// The 80x25 text screen on a canvas: each cell its code page 437 glyph from the page's bitmap
// font in the text-mode palette, the blinking colours blinking, and the underline caret. Only
// the cells handed over are drawn; the canvas is scaled by whole multiples.
const kColumns = 80;
const kRows = 25;
const kCells = kColumns * kRows;
const kCellWidth = 8;
const kCellHeight = 16;
// Rows 1-24 scroll; row 25 stays.
const kTextAreaCells = 24 * kColumns;
// The text mode toggles blinking characters every 16 frames of its 70 Hz display.
const kBlinkHalfPeriodMs = (16 / 70.086) * 1000;

export class TextScreen {
  constructor(canvas) {
    this.canvas = canvas;
    this.draw = canvas.getContext("2d", { alpha: false });
    this.draw.imageSmoothingEnabled = false;
    this.codes = new Uint8Array(kCells).fill(32);
    this.foregrounds = new Uint8Array(kCells).fill(7);
    this.backgrounds = new Uint8Array(kCells);
    this.cursor = { row: 1, column: 1, visible: false };
    this.caretColour = 7;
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

  // The game's code page 437 table and palette, so that the page shows and reports the cells
  // exactly as the terminal does, and how the game packs a cell: each field's shift and mask.
  setTables(unicodeOfCode, palette, cellLayout) {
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

  cursorIndex() {
    const { row, column } = this.cursor;
    return column <= kColumns ? (row - 1) * kColumns + (column - 1) : -1;
  }

  drawCell(index) {
    const x = (index % kColumns) * kCellWidth;
    const y = Math.floor(index / kColumns) * kCellHeight;
    const foreground = this.foregrounds[index];
    const shown = this.blinkOn || foreground < 16;
    this.draw.fillStyle = this.paletteCss[this.backgrounds[index] & 7];
    this.draw.fillRect(x, y, kCellWidth, kCellHeight);
    const code = this.codes[index];
    if (shown && code !== 32 && code !== 0 && code !== 255) {
      this.draw.drawImage(this.glyphAtlases[foreground & 15], code * kCellWidth, 0, kCellWidth,
                          kCellHeight, x, y, kCellWidth, kCellHeight);
    }
    if (this.cursor.visible && index === this.cursorIndex() && (this.blinkOn || this.caretColour < 16)) {
      // The text mode's underline caret, the cell's last two scan lines, in the colour the
      // next character will be written in.
      this.draw.fillStyle = this.paletteCss[this.caretColour & 15];
      this.draw.fillRect(x, y + kCellHeight - 2, kCellWidth, 2);
    }
    ++this.cellsDrawn;
  }

  setCell(index, code, foreground, background) {
    this.codes[index] = code;
    this.foregrounds[index] = foreground;
    this.backgrounds[index] = background;
    if (foreground >= 16) this.blinking.add(index);
    else this.blinking.delete(index);
    this.drawCell(index);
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
  }

  // Moves rows 1-24 up by whole rows, pixels and cells alike; the rows brought in keep their
  // old contents until the game's next cells are drawn over them.
  scrollTextArea(rows) {
    const moved = rows * kColumns;
    if (moved <= 0 || moved >= kTextAreaCells) return;
    for (const cells of [this.codes, this.foregrounds, this.backgrounds]) {
      cells.copyWithin(0, moved, kTextAreaCells);
    }
    const blinking = new Set();
    for (const index of this.blinking) {
      if (index >= kTextAreaCells) blinking.add(index);
      else if (index >= moved) blinking.add(index - moved);
    }
    for (let index = kTextAreaCells - moved; index < kTextAreaCells; ++index) {
      if (this.foregrounds[index] >= 16) blinking.add(index);
    }
    this.blinking = blinking;
    const height = (kTextAreaCells - moved) / kColumns * kCellHeight;
    this.draw.drawImage(this.canvas, 0, rows * kCellHeight, this.canvas.width, height,
                        0, 0, this.canvas.width, height);
    // The caret moved up with the pixels; the cells it now lies on, and its own, are drawn anew.
    const caret = this.cursorIndex();
    if (caret >= moved && caret < kTextAreaCells) this.drawCell(caret - moved);
    if (caret >= 0) this.drawCell(caret);
  }

  showCursor(row, column, visible, foreground) {
    const before = this.cursorIndex();
    Object.assign(this.cursor, { row, column, visible });
    this.caretColour = foreground;
    if (before >= 0) this.drawCell(before);
    if (this.cursorIndex() >= 0) this.drawCell(this.cursorIndex());
  }

  // A screen of the page's own, outside the game: one line of text on a blank screen.
  showText(row, text, foreground) {
    for (let index = 0; index < kCells; ++index) this.setCell(index, 32, 7, 0);
    const column = Math.floor((kColumns - text.length) / 2);
    for (let i = 0; i < text.length; ++i) {
      this.setCell((row - 1) * kColumns + column + i, text.charCodeAt(i), foreground, 0);
    }
    this.keepBlinking();
  }

  // A timer only while something blinks.
  keepBlinking() {
    if (this.blinking.size > 0 && this.blinkTimer === null) {
      this.blinkTimer = setInterval(() => {
        this.blinkOn = !this.blinkOn;
        for (const index of this.blinking) this.drawCell(index);
      }, kBlinkHalfPeriodMs);
    } else if (this.blinking.size === 0 && this.blinkTimer !== null) {
      clearInterval(this.blinkTimer);
      this.blinkTimer = null;
      this.blinkOn = true;
    }
  }

  // Whole multiples of the 640x400 screen in the display's own pixels, so that every text-mode
  // pixel is a square of whole pixels; `spareHeight` is kept for what stands under the screen.
  fitTo(width, height, spareHeight) {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(((width - 16) * ratio) / this.canvas.width,
                          ((height - spareHeight) * ratio) / this.canvas.height);
    const scale = Math.max(1, Math.floor(room));
    this.canvas.style.width = `${(this.canvas.width * scale) / ratio}px`;
    this.canvas.style.height = `${(this.canvas.height * scale) / ratio}px`;
  }

  // What the screen shows: 25 strings of 80 characters, the colours, and the cursor.
  view() {
    const text = [];
    const foreground = [];
    const background = [];
    for (let row = 0; row < kRows; ++row) {
      let line = "";
      for (let column = 0; column < kColumns; ++column) {
        const code = this.codes[row * kColumns + column];
        line += String.fromCodePoint(this.unicodeOfCode ? this.unicodeOfCode[code] : code);
      }
      text.push(line);
      foreground.push(Array.from(this.foregrounds.subarray(row * kColumns, (row + 1) * kColumns)));
      background.push(Array.from(this.backgrounds.subarray(row * kColumns, (row + 1) * kColumns)));
    }
    return { text, foreground, background, cursor: { ...this.cursor } };
  }
}
