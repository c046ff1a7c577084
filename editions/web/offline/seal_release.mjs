// Seals a release of the page: the service worker is written with the SHA-256 of each file it
// is to keep and, as the release's name, a hash of them all, so that any change of any file
// makes a new release. Only the files' names and bytes go in: no date, no path. The worker is
// minified (esbuild), as it is part of a first visit.
//
//   node seal_release.mjs TEMPLATE FOLDER FILE...
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { basename, join } from "node:path";
import { fileURLToPath } from "node:url";
import { transformSync } from "esbuild";

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

export function sealRelease(template, folder, names) {
  const files = {};
  for (const name of [...new Set(names.map((name) => basename(name)))].sort()) {
    // In base64, a third shorter than in hex, for the worker a first visit loads.
    files[name] = createHash("sha256").update(readFileSync(join(folder, name))).digest("base64");
  }
  const release = sha256(Object.entries(files).map(([name, hash]) => `${hash}  ${name}\n`).join("")).slice(0, 16);
  const worker = readFileSync(template, "utf8")
    .replace("@RELEASE@", release)
    .replace("@FILES@", JSON.stringify(files, null, 2));
  writeFileSync(join(folder, "service-worker.js"),
                transformSync(worker, { minify: true, target: "es2020", legalComments: "none" }).code);
  return release;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [template, folder, ...names] = process.argv.slice(2);
  if (!template || !folder || names.length === 0) {
    process.stderr.write("usage: node seal_release.mjs TEMPLATE FOLDER FILE...\n");
    process.exit(1);
  }
  sealRelease(template, folder, names);
}
