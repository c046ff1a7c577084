// Packs the web edition's folder into one HTML file that plays when opened straight from disk:
// the style sheet and the page's modules inline, and the game's script, its WebAssembly and
// the font as base64 that the page reads instead of fetching (page-assets.js). Browsers load
// no module scripts from file://, so the page's one module becomes a classic script. What a
// page from disk cannot have (a service worker, an installable app, preloads) is left out; the
// favicon goes inline.
//
// Usage: node single_page.mjs WEB_DIST_FOLDER OUTPUT.html
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import * as esbuild from "esbuild";

const [folder, output] = process.argv.slice(2);
if (!folder || !output) {
  console.error("usage: node single_page.mjs WEB_DIST_FOLDER OUTPUT.html");
  process.exit(2);
}
const read = (name) => readFileSync(join(folder, name));

// The page's script and the parts it loads when first used (import()), bundled again into one
// script that imports and exports nothing; it runs here as a classic script, in a function of
// its own so that its names stay its own.
let html = read("index.html").toString("utf8");
const entryMatch = html.match(/<script type="module" src="([\w.-]+\.js)"><\/script>/);
if (!entryMatch) throw new Error("index.html has no module script to start from");
const bundled = await esbuild.build({ entryPoints: [join(folder, entryMatch[1])], bundle: true, minify: true,
                                      format: "esm", target: "es2020", write: false, logLevel: "silent" });
const script = bundled.outputFiles[0].text;
if (/^\s*(?:import|export)\b|\bimport\s*\(|\bimport\.meta\b/m.test(script)) {
  throw new Error(`${entryMatch[1]} imports or exports, which one page from disk cannot have`);
}

// Each file of the release by its plain name (the folder has it under a name made from its
// contents, kazootron.3f9c0a1b2d.wasm): the page asks for it by its plain name.
const names = readdirSync(folder);
function releaseFile(plainName) {
  const dot = plainName.lastIndexOf(".");
  const pattern = new RegExp(`^${plainName.slice(0, dot).replace(/[.-]/g, "\\$&")}\\.[0-9a-f]{10}\\${plainName.slice(dot)}$`);
  const found = names.filter((name) => pattern.test(name));
  if (found.length !== 1) throw new Error(`${folder} should hold one ${plainName}, named by its contents, not ${found.length}`);
  return found[0];
}

const packedFiles = {};
for (const name of ["kazootron.js", "kazootron.wasm", "cp437-8x16.font"]) {
  packedFiles[name] = read(releaseFile(name)).toString("base64");
}
const licence = read(releaseFile("FONT-LICENSE.txt")).toString("utf8");
const licenceUrl = `data:text/plain;charset=utf-8;base64,${Buffer.from(licence).toString("base64")}`;

// Text put inside a script element must not end it early.
const scriptSafe = (text) => text.replace(/<\/(script)/gi, "<\\/$1").replace(/<!--/g, "<\\!--");

html = html
  .replace(/<link rel="stylesheet" href="([\w.-]+\.css)">/g,
           (line, name) => `<style>\n${read(name).toString("utf8")}</style>`)
  .replace(/^.*<link rel="(?:manifest|preload|modulepreload|apple-touch-icon)"[^>]*>\n?/gm, "")
  // What says why the page's module did not load: here there is none to load.
  .replace(/^.*<script src="script-check\.[0-9a-f]{10}\.js"[^>]*><\/script>\n?/m, "")
  .replace(/href="favicon\.[0-9a-f]{10}\.svg"/g,
           `href="data:image/svg+xml;base64,${read(releaseFile("favicon.svg")).toString("base64")}"`)
  .replace(/href="FONT-LICENSE\.[0-9a-f]{10}\.txt"/g, `href="${licenceUrl}"`)
  .replace(entryMatch[0], () =>
    `<script>\nwindow.kazootronPackedFiles = ${JSON.stringify(packedFiles)};\n</script>\n` +
    `<script>\n"use strict";\n(() => {\n${scriptSafe(script)}\n})();\n</script>`);
if (/<script[^>]+src=|<link[^>]+href="(?!data:)[\w.-]+"/.test(html)) {
  throw new Error("the packed page still names a file beside it");
}
writeFileSync(output, html);
