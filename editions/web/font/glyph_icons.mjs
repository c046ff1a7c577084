// The page's icons, drawn from the game's own font: the ☻ of code 2 in yellow on black, as the
// favicon (SVG) and as the square PNGs an installed page is shown by. Nothing in them depends
// on when or where they were made. The sides given after the folder replace the page's two
// (the desktop entry's icons are drawn so, at the sizes a desktop shows).
//
//   node glyph_icons.mjs FONT OUTPUT_FOLDER [SIDE...]
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

const kCellHeight = 16;
const kCode = 2;
const kYellow = [255, 255, 85];
const kPngSizes = [192, 512];

const [fontPath, folder, ...sides] = process.argv.slice(2);
if (!fontPath || !folder) {
  process.stderr.write("usage: node glyph_icons.mjs FONT OUTPUT_FOLDER [SIDE...]\n");
  process.exit(1);
}
const rows = readFileSync(fontPath).subarray(kCode * kCellHeight, (kCode + 1) * kCellHeight);
const lit = (x, y) => (rows[y] & (0x80 >> x)) !== 0;

// The glyph's lit pixels only, without the empty rows above and below it.
const litRows = [...rows.keys()].filter((y) => rows[y] !== 0);
const top = litRows[0];
const height = litRows.at(-1) - top + 1;
const width = 8;

function svg() {
  const side = Math.max(width, height) + 2;
  const dx = (side - width) / 2;
  const dy = (side - height) / 2;
  let path = "";
  // Each row's runs of lit pixels, one rectangle a run.
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (!lit(x, top + y)) continue;
      let run = 1;
      while (x + run < width && lit(x + run, top + y)) ++run;
      path += `M${x + dx} ${y + dy}h${run}v1h-${run}z`;
      x += run - 1;
    }
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${side} ${side}" shape-rendering="crispEdges">` +
         `<rect width="${side}" height="${side}" fill="#000"/>` +
         `<path fill="rgb(${kYellow.join(",")})" d="${path}"/></svg>\n`;
}

const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = kCrcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "latin1");
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// The glyph scaled by the largest whole number that leaves a margin, centred: two colours, so
// one bit a pixel from a palette of black and yellow, a fifth of the bytes of RGB.
function png(side) {
  const scale = Math.floor((side * 0.8) / Math.max(width, height));
  const left = Math.floor((side - width * scale) / 2);
  const upper = Math.floor((side - height * scale) / 2);
  const stride = 1 + Math.ceil(side / 8);
  const raw = Buffer.alloc(side * stride);
  for (let y = 0; y < side; ++y) {
    const row = y * stride;
    raw[row] = 0;  // no filter
    for (let x = 0; x < side; ++x) {
      const gx = Math.floor((x - left) / scale);
      const gy = Math.floor((y - upper) / scale);
      if (x >= left && y >= upper && gx < width && gy < height && lit(gx, top + gy)) {
        raw[row + 1 + (x >> 3)] |= 0x80 >> (x & 7);
      }
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header[8] = 1;  // bits a pixel
  header[9] = 3;  // from the palette
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                        chunk("IHDR", header), chunk("PLTE", Buffer.from([0, 0, 0, ...kYellow])),
                        chunk("IDAT", deflateSync(raw, { level: 9 })), chunk("IEND", Buffer.alloc(0))]);
}

writeFileSync(join(folder, "favicon.svg"), svg());
for (const side of sides.length > 0 ? sides.map(Number) : kPngSizes) writeFileSync(join(folder, `icon-${side}.png`), png(side));
