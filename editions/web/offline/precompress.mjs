// Writes each compressible file of a laid-out release a second and a third time, compressed
// beside it (kazootron.3f9c0a1b2d.wasm.br and .gz), at the highest setting of each, which a
// server compressing as it sends cannot afford: a server that sends these (web.sh's; nginx,
// Apache and Caddy as HOSTING.txt says) sends a first visit a sixth smaller with brotli. The
// same bytes make the same files: node's gzip writes no name and no time in its header.
import { readFileSync, writeFileSync } from "node:fs";
import { extname, join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

// What shrinks: text, the WebAssembly, the font's bitmaps. The icons are PNG, compressed already.
const kCompressible = [".html", ".js", ".css", ".wasm", ".font", ".svg", ".webmanifest", ".txt"];
const kEncodings = [".br", ".gz"];

const brotli = (bytes) => brotliCompressSync(bytes, {
  params: {
    [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    [constants.BROTLI_PARAM_MODE]: constants.BROTLI_MODE_GENERIC,
  },
});
const gzip = (bytes) => gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION });

// The name a compressed copy was written for, or null for a file that is none.
export function compressedFrom(name) {
  const encoding = kEncodings.find((each) => name.endsWith(each));
  return encoding ? name.slice(0, -encoding.length) : null;
}

export function precompress(folder, names) {
  for (const name of names.filter((each) => kCompressible.includes(extname(each)))) {
    const bytes = readFileSync(join(folder, name));
    writeFileSync(join(folder, `${name}.br`), brotli(bytes));
    writeFileSync(join(folder, `${name}.gz`), gzip(bytes));
  }
}
