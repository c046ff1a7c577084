// Converts a code page 437 encoded bitmap font in X11's PCF format (Debian's DOS-encoded
// Terminus) into the page's font file: 256 glyphs of 8 by 16 pixels, 16 bytes each, one byte a
// row with the leftmost pixel in the top bit. The block elements are drawn here rather than
// taken from the font, so that the game's block pictures meet without a seam.
//
//   node pcf_to_glyphs.mjs FONT.pcf[.gz] OUTPUT
import { readFileSync, writeFileSync } from "node:fs";
import { gunzipSync } from "node:zlib";

const kCellWidth = 8;
const kCellHeight = 16;

const PCF_ACCELERATORS = 1 << 1;
const PCF_METRICS = 1 << 2;
const PCF_BITMAPS = 1 << 3;
const PCF_BDF_ENCODINGS = 1 << 5;
const PCF_BDF_ACCELERATORS = 1 << 8;
const PCF_COMPRESSED_METRICS = 0x100;

function fail(message) {
  process.stderr.write(`pcf_to_glyphs: ${message}\n`);
  process.exit(1);
}

class Reader {
  constructor(bytes, offset) {
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    this.offset = offset;
    this.format = this.view.getInt32(offset, true);
    this.bigEndian = (this.format & 4) !== 0;
    this.offset += 4;
  }
  int32() { const v = this.view.getInt32(this.offset, !this.bigEndian); this.offset += 4; return v; }
  int16() { const v = this.view.getInt16(this.offset, !this.bigEndian); this.offset += 2; return v; }
  uint16() { const v = this.view.getUint16(this.offset, !this.bigEndian); this.offset += 2; return v; }
  uint8() { return this.view.getUint8(this.offset++); }
}

function readTables(bytes) {
  if (bytes.toString("latin1", 0, 4) !== "\x01fcp") fail("not a PCF font");
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const count = view.getInt32(4, true);
  const tables = new Map();
  for (let i = 0; i < count; ++i) {
    const entry = 8 + i * 16;
    tables.set(view.getInt32(entry, true), view.getInt32(entry + 12, true));
  }
  return tables;
}

function readMetrics(bytes, offset) {
  const r = new Reader(bytes, offset);
  const metrics = [];
  if (r.format & PCF_COMPRESSED_METRICS) {
    const count = r.int16();
    for (let i = 0; i < count; ++i) {
      const [left, right, width, ascent, descent] = [0, 0, 0, 0, 0].map(() => r.uint8() - 0x80);
      metrics.push({ left, right, width, ascent, descent });
    }
  } else {
    const count = r.int32();
    for (let i = 0; i < count; ++i) {
      const [left, right, width, ascent, descent] = [0, 0, 0, 0, 0].map(() => r.int16());
      r.uint16();
      metrics.push({ left, right, width, ascent, descent });
    }
  }
  return metrics;
}

function readBitmaps(bytes, offset) {
  const r = new Reader(bytes, offset);
  const count = r.int32();
  const offsets = [];
  for (let i = 0; i < count; ++i) offsets.push(r.int32());
  const sizes = [r.int32(), r.int32(), r.int32(), r.int32()];
  return {
    data: bytes.subarray(r.offset, r.offset + sizes[r.format & 3]),
    offsets,
    rowPadBytes: 1 << (r.format & 3),
    mostSignificantBitFirst: (r.format & 8) !== 0,
  };
}

function readEncodings(bytes, offset) {
  const r = new Reader(bytes, offset);
  const minByte2 = r.int16();
  const maxByte2 = r.int16();
  const minByte1 = r.int16();
  const maxByte1 = r.int16();
  r.int16();  // the default character
  if (minByte1 !== 0 || maxByte1 !== 0) fail("a two-byte encoding; a code page 437 font is wanted");
  const glyphOfCode = new Array(256).fill(-1);
  for (let code = minByte2; code <= maxByte2; ++code) {
    const glyph = r.uint16();
    if (code < 256 && glyph !== 0xffff) glyphOfCode[code] = glyph;
  }
  return glyphOfCode;
}

function readFontAscent(bytes, tables) {
  const offset = tables.get(PCF_BDF_ACCELERATORS) ?? tables.get(PCF_ACCELERATORS);
  if (offset === undefined) fail("no accelerator table");
  const r = new Reader(bytes, offset);
  r.offset += 8;  // flags
  return { ascent: r.int32(), descent: r.int32() };
}

function pixelSet(bitmaps, glyph, rowBytes, x, y) {
  const byte = bitmaps.data[bitmaps.offsets[glyph] + y * rowBytes + (x >> 3)];
  const bit = bitmaps.mostSignificantBitFirst ? 7 - (x & 7) : x & 7;
  return (byte >> bit) & 1;
}

// The block elements, exactly half or whole cells.
function drawBlockElements(glyphs) {
  const fill = (code, rowOn, columnOn) => {
    for (let y = 0; y < kCellHeight; ++y) {
      let row = 0;
      for (let x = 0; x < kCellWidth; ++x) {
        if (rowOn(y) && columnOn(x)) row |= 0x80 >> x;
      }
      glyphs[code * kCellHeight + y] = row;
    }
  };
  const all = () => true;
  fill(219, all, all);                                  // █
  fill(220, (y) => y >= kCellHeight / 2, all);          // ▄
  fill(221, all, (x) => x < kCellWidth / 2);            // ▌
  fill(222, all, (x) => x >= kCellWidth / 2);           // ▐
  fill(223, (y) => y < kCellHeight / 2, all);           // ▀
}

// Terminus has no glyph for code 7 (•) or code 14 (♫), the two picture characters whose control
// codes the console fonts leave out; they are drawn here in its style. The bullet is the
// inverse of code 8 (◘), as on the PC; the two notes are code 13's (♪) stem and head, twice,
// under a double beam.
const kDoubleNote = [
  "........",
  "........",
  "..######",
  "..#....#",
  "..######",
  "..#....#",
  "..#....#",
  "..#....#",
  "..#....#",
  "..#....#",
  "..#....#",
  "##...##.",
  "........",
  "........",
  "........",
  "........",
];

function drawMissingPictures(glyphs, glyphOfCode) {
  if (glyphOfCode[7] < 0 && glyphOfCode[8] >= 0) {
    for (let y = 0; y < kCellHeight; ++y) glyphs[7 * kCellHeight + y] = ~glyphs[8 * kCellHeight + y] & 0xff;
  }
  if (glyphOfCode[14] < 0) {
    kDoubleNote.forEach((row, y) => {
      glyphs[14 * kCellHeight + y] = parseInt(row.replaceAll("#", "1").replaceAll(".", "0"), 2);
    });
  }
}

// Every code the game can write shows something, but for the blanks: 0, 32 (space) and 255.
function checkEveryCodeIsDrawn(glyphs) {
  const blank = [];
  for (let code = 1; code <= 254; ++code) {
    if (code === 32) continue;
    if (glyphs.subarray(code * kCellHeight, (code + 1) * kCellHeight).every((row) => row === 0)) blank.push(code);
  }
  if (blank.length > 0) fail(`the font has no glyph for code ${blank.join(", ")}`);
}

const [fontPath, outputPath] = process.argv.slice(2);
if (!fontPath || !outputPath) fail("usage: node pcf_to_glyphs.mjs FONT.pcf[.gz] OUTPUT");
let bytes = readFileSync(fontPath);
if (bytes[0] === 0x1f && bytes[1] === 0x8b) bytes = gunzipSync(bytes);
const tables = readTables(bytes);
for (const needed of [PCF_METRICS, PCF_BITMAPS, PCF_BDF_ENCODINGS]) {
  if (!tables.has(needed)) fail(`table ${needed} is missing`);
}
const metrics = readMetrics(bytes, tables.get(PCF_METRICS));
const bitmaps = readBitmaps(bytes, tables.get(PCF_BITMAPS));
const glyphOfCode = readEncodings(bytes, tables.get(PCF_BDF_ENCODINGS));
const font = readFontAscent(bytes, tables);
if (font.ascent + font.descent !== kCellHeight) fail(`the font is not ${kCellHeight} pixels high`);

const glyphs = new Uint8Array(256 * kCellHeight);
for (let code = 0; code < 256; ++code) {
  const glyph = glyphOfCode[code];
  if (glyph < 0) continue;
  const m = metrics[glyph];
  const width = m.right - m.left;
  const rowBytes = Math.ceil(Math.ceil(width / 8) / bitmaps.rowPadBytes) * bitmaps.rowPadBytes;
  for (let y = 0; y < m.ascent + m.descent; ++y) {
    const cellY = font.ascent - m.ascent + y;
    for (let x = 0; x < width; ++x) {
      const cellX = m.left + x;
      if (cellX < 0 || cellX >= kCellWidth || cellY < 0 || cellY >= kCellHeight) continue;
      if (pixelSet(bitmaps, glyph, rowBytes, x, y)) glyphs[code * kCellHeight + cellY] |= 0x80 >> cellX;
    }
  }
}
drawMissingPictures(glyphs, glyphOfCode);
drawBlockElements(glyphs);
checkEveryCodeIsDrawn(glyphs);
writeFileSync(outputPath, glyphs);
