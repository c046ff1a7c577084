// Lays out one release of the page in its folder: every file but the page itself under a name
// made from its contents (kazootron.3f9c0a1b2d.wasm), so that no cache, however long it keeps
// a file and whatever the server says, can hand a page of one release a file of another, and a
// rollback is new names all the same. The page's modules go into a minified script with
// esbuild (bundle_page.mjs; and one for each part it loads when first used), which also
// gets the table of the game's files under their new names; the style
// sheet is minified; index.html and the manifest name the new names; the service worker is
// sealed last, over the files the page plays with; each file that compresses is written beside
// itself compressed, for servers that send it so (precompress.mjs). Files of an earlier layout
// are taken away.
//
//   node lay_out_release.mjs PAGE_SOURCES INPUTS OUTPUT VERSION
//
// PAGE_SOURCES holds index.html, kazootron-page.js and the modules it imports, kazootron.css
// and manifest.webmanifest; INPUTS the built files under their plain names (kazootron.js,
// kazootron.wasm, cp437-8x16.font, the icons, FONT-LICENSE.txt).
import { createHash } from "node:crypto";
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, extname, join } from "node:path";
import { fileURLToPath } from "node:url";
import * as esbuild from "esbuild";

import { bundlePage } from "./bundle_page.mjs";
import { compressedFrom, precompress } from "./precompress.mjs";
import { sealRelease } from "./seal_release.mjs";

const kHere = dirname(fileURLToPath(import.meta.url));
// The files that keep their names: the page is what a visitor asks for by address, the worker
// must stay at one address to be updated, and the manifest names the installed app.
const kFixedNames = ["index.html", "service-worker.js", "manifest.webmanifest"];
const kBuiltInputs = ["kazootron.js", "kazootron.wasm", "cp437-8x16.font", "favicon.svg", "icon-192.png",
                      "icon-512.png", "FONT-LICENSE.txt"];
// Browsers old enough to lack these lack WebAssembly's bulk memory too.
// What the page never needs to play, which the worker leaves to the network: the licence text
// the credits link to, the icons and the manifest the browser reads when it installs the page,
// and the style sheet for a page without scripts, where no worker runs.
const kNotKept = ["FONT-LICENSE.txt", "icon-192.png", "icon-512.png", "noscript.css"];
const kTarget = ["es2020", "chrome90", "firefox90", "safari15"];
// Script (or, with loader "css", a style sheet) minified for those browsers.
const minified = async (code, loader = "js") =>
  (await esbuild.transform(code, { loader, minify: true, target: kTarget, legalComments: "none" })).code;

export function contentName(name, bytes) {
  const extension = extname(name);
  const hash = createHash("sha256").update(bytes).digest("hex").slice(0, 10);
  return `${name.slice(0, name.length - extension.length)}.${hash}${extension}`;
}

// A name this layout, or the one before it that copied the files as they were, could have
// written: a fixed one, a built file's or a page source's, with or without a hash in it.
function laidOutBefore(name, pageSourceNames) {
  const plain = (compressedFrom(name) ?? name).replace(/\.[0-9a-f]{10}(\.[\w]+)$/, "$1");
  return kFixedNames.includes(plain) || kBuiltInputs.includes(plain) || pageSourceNames.includes(plain);
}

export async function layOutRelease(pageSources, inputs, output, version) {
  mkdirSync(output, { recursive: true });
  const pageSourceNames = readdirSync(pageSources);
  for (const name of readdirSync(output)) {
    if (laidOutBefore(name, pageSourceNames)) rmSync(join(output, name));
  }

  const names = {};
  const write = (plainName, bytes) => {
    const name = contentName(plainName, bytes);
    writeFileSync(join(output, name), bytes);
    names[plainName] = name;
  };
  for (const name of kBuiltInputs.filter((each) => each !== "kazootron.js")) {
    write(name, readFileSync(join(inputs, name)));
  }
  // The game's script is emscripten's, already minified; esbuild takes off what it left.
  write("kazootron.js", Buffer.from(await minified(readFileSync(join(inputs, "kazootron.js"), "utf8"))));

  write("kazootron.css", Buffer.from(await minified(readFileSync(join(pageSources, "kazootron.css"), "utf8"), "css")));
  write("noscript.css", Buffer.from(await minified(readFileSync(join(pageSources, "noscript.css"), "utf8"), "css")));
  write("script-check.js", Buffer.from(await minified(readFileSync(join(pageSources, "script-check.js"), "utf8"))));

  // What the page fetches while it runs, under its release's names.
  const fetched = Object.fromEntries(["kazootron.js", "kazootron.wasm", "cp437-8x16.font"]
    .map((name) => [name, names[name]]));
  const scripts = await bundlePage(join(pageSources, "kazootron-page.js"), {
    target: kTarget, define: { KAZOOTRON_RELEASE_NAMES: JSON.stringify(JSON.stringify(fetched)) }, contentName });
  for (const script of scripts) write(script.plainName, script.bytes);

  const manifest = JSON.parse(readFileSync(join(pageSources, "manifest.webmanifest"), "utf8"));
  for (const icon of manifest.icons ?? []) icon.src = names[icon.src] ?? icon.src;
  writeFileSync(join(output, "manifest.webmanifest"), `${JSON.stringify(manifest)}\n`);

  // The page names each file by its new name; the modules it preloaded are now one script.
  let html = readFileSync(join(pageSources, "index.html"), "utf8").replaceAll("@PROJECT_VERSION@", version);
  html = html.replace(/^[ \t]*<link rel="modulepreload"[^>]*>\n/gm, "");
  html = html.replace(/^([ \t]*)<link rel="preload"/m,
                      (line, indent) => `${indent}<link rel="modulepreload" href="kazootron-page.js">\n${line}`);
  // A meta tag's content too: the image of a link's preview.
  html = html.replace(/(src|href|content)="([\w.-]+)"/g, (attribute, which, name) =>
    names[name] ? `${which}="${names[name]}"` : attribute);
  // What the page loads must be of the release; a link to read (the one-page file beside the
  // zip, say) need not be.
  const unnamed = [...html.matchAll(/<(?:link|script)\b[^>]*\b(?:src|href)="([\w.-]+)"/g)].map((match) => match[1])
    .filter((name) => !Object.values(names).includes(name) && !kFixedNames.includes(name));
  if (unnamed.length > 0) throw new Error(`index.html loads files that are not of the release: ${unnamed.join(", ")}`);
  // Smaller for a first visit: without the comments written for the page's readers, its inline
  // script minified, its lines unindented.
  html = html.replace(/<!--[\s\S]*?-->\n?/g, "");
  const inline = /<script>([\s\S]*?)<\/script>/g;
  for (const [whole, code] of [...html.matchAll(inline)]) {
    html = html.replace(whole, `<script>${(await minified(code)).trim()}</script>`);
  }
  html = html.replace(/^[ \t]+/gm, "");
  writeFileSync(join(output, "index.html"), html);

  const kept = Object.entries(names).filter(([plain]) => !kNotKept.includes(plain)).map(([, name]) => name);
  sealRelease(join(kHere, "service-worker.js.in"), output, ["index.html", ...kept]);
  precompress(output, [...kFixedNames, ...Object.values(names)]);
  return names;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [pageSources, inputs, output, version] = process.argv.slice(2);
  if (!pageSources || !inputs || !output || !version) {
    process.stderr.write("usage: node lay_out_release.mjs PAGE_SOURCES INPUTS OUTPUT VERSION\n");
    process.exit(2);
  }
  try {
    await layOutRelease(pageSources, inputs, output, version);
  } catch (error) {
    process.stderr.write(`lay_out_release.mjs: ${error.message}\n`);
    process.exit(1);
  }
}
