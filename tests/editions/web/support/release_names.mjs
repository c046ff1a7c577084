// The files of a laid-out release by their plain names: each but the page, the worker and the
// manifest is named by its contents (kazootron.3f9c0a1b2d.wasm), the first ten hex digits of
// its SHA-256.
import { createHash } from "node:crypto";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

const kContentName = /^(.+)\.([0-9a-f]{10})(\.\w+)$/;

// The plain name of a file, with its contents' hash taken out.
export const plainName = (name) => name.replace(kContentName, "$1$3");

// Whether the name's hash is that of the bytes.
export function namedByContents(name, bytes) {
  const match = name.match(kContentName);
  return match !== null && createHash("sha256").update(bytes).digest("hex").startsWith(match[2]);
}

// A copy of a file compressed beside it (kazootron.3f9c0a1b2d.wasm.br): the same file, as a
// server may send it.
export const kCompressedCopy = /\.(br|gz)$/;

// The files of the folder's release, without their compressed copies.
export const releaseFiles = (folder) => readdirSync(folder).filter((name) => !kCompressedCopy.test(name));

// Each plain name of the folder's release and the name it has there.
export function releaseNames(folder) {
  return Object.fromEntries(releaseFiles(folder).map((name) => [plainName(name), name]));
}

// The files of the folder whose names are not made from their contents, besides the three
// that keep their names.
export function namedOtherwise(folder) {
  return releaseFiles(folder).filter((name) =>
    !["index.html", "service-worker.js", "manifest.webmanifest"].includes(name) &&
    !namedByContents(name, readFileSync(join(folder, name))));
}
