// Packs the web edition's folder into one HTML file that plays when opened straight from disk:
// the style sheet and the page's modules inline, and the game's script, its WebAssembly and
// the font as base64 that the page reads instead of fetching (page-assets.js). Browsers load
// no module scripts from file://, so the modules become one classic script: each module's body
// in a function of its own, in the order their imports need, its exports returned and its
// imports taken from what the modules before it returned. What a page from disk cannot have
// (a service worker, an installable app, preloads) is left out; the favicon goes inline.
//
// Usage: node single_page.mjs WEB_DIST_FOLDER OUTPUT.html
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [folder, output] = process.argv.slice(2);
if (!folder || !output) {
  console.error("usage: node single_page.mjs WEB_DIST_FOLDER OUTPUT.html");
  process.exit(2);
}
const read = (name) => readFileSync(join(folder, name));

const kImport = /^import\s*(?:\{([^}]*)\}\s*from\s*)?"\.\/([\w.-]+\.js)";?[ \t]*$/gm;
const kExport = /^export\s+(?:async\s+)?(?:function\*?|class|const|let|var)\s+([\w$]+)/gm;
const kExportList = /^export\s*\{([^}]*)\};?[ \t]*$/gm;

function moduleVariable(name) {
  return `module_${name.replace(/\W/g, "_")}`;
}

// The modules reached from the page's entry, each after the modules it imports.
function modulesInOrder(entry) {
  const order = [];
  const visiting = new Set();
  const visit = (name) => {
    if (order.includes(name)) return;
    if (visiting.has(name)) throw new Error(`the page's modules import each other in a ring at ${name}`);
    visiting.add(name);
    const text = read(name).toString("utf8");
    for (const match of text.matchAll(kImport)) visit(match[2]);
    visiting.delete(name);
    order.push(name);
  };
  visit(entry);
  return order;
}

function bundled(name) {
  let text = read(name).toString("utf8");
  if (/\bimport\s*\(|\bimport\.meta\b/.test(text)) {
    throw new Error(`${name} uses import() or import.meta, which one page from disk cannot have`);
  }
  const exported = [];
  text = text.replace(kImport, (line, names, from) => {
    if (!names) return "";
    const bindings = names.split(",").map((binding) => binding.trim()).filter(Boolean)
      .map((binding) => binding.replace(/^([\w$]+)\s+as\s+([\w$]+)$/, "$1: $2"));
    return `const { ${bindings.join(", ")} } = ${moduleVariable(from)};`;
  });
  text = text.replace(kExportList, (line, names) => {
    for (const binding of names.split(",").map((b) => b.trim()).filter(Boolean)) {
      const [local, as] = binding.split(/\s+as\s+/);
      exported.push(as ? `${as}: ${local}` : local);
    }
    return "";
  });
  text = text.replace(kExport, (line, exportedName) => {
    exported.push(exportedName);
    return line.replace(/^export\s+/, "");
  });
  if (/^export\b/m.test(text)) throw new Error(`${name} has an export this packer does not know`);
  return `const ${moduleVariable(name)} = (() => {\n${text}\nreturn { ${exported.join(", ")} };\n})();\n`;
}

let html = read("index.html").toString("utf8");
const entryMatch = html.match(/<script type="module" src="([\w.-]+\.js)"><\/script>/);
if (!entryMatch) throw new Error("index.html has no module script to start from");
const script = modulesInOrder(entryMatch[1]).map(bundled).join("\n");

const packedFiles = {};
for (const name of ["kazootron.js", "kazootron.wasm", "cp437-8x16.font"]) {
  packedFiles[name] = read(name).toString("base64");
}
const licence = read("FONT-LICENSE.txt").toString("utf8");
const licenceUrl = `data:text/plain;charset=utf-8;base64,${Buffer.from(licence).toString("base64")}`;

// Text put inside a script element must not end it early.
const scriptSafe = (text) => text.replace(/<\/(script)/gi, "<\\/$1").replace(/<!--/g, "<\\!--");

html = html
  .replace(/<link rel="stylesheet" href="([\w.-]+\.css)">/g,
           (line, name) => `<style>\n${read(name).toString("utf8")}</style>`)
  .replace(/^.*<link rel="(?:manifest|preload|modulepreload|apple-touch-icon)"[^>]*>\n?/gm, "")
  .replace(/href="favicon\.svg"/g, `href="data:image/svg+xml;base64,${read("favicon.svg").toString("base64")}"`)
  .replace(/href="FONT-LICENSE\.txt"/g, `href="${licenceUrl}"`)
  .replace(entryMatch[0], () =>
    `<script>\nwindow.kazootronPackedFiles = ${JSON.stringify(packedFiles)};\n</script>\n` +
    `<script>\n"use strict";\n${scriptSafe(script)}</script>`);
if (/<script[^>]+src=|<link[^>]+href="(?!data:)[\w.-]+"/.test(html)) {
  throw new Error("the packed page still names a file beside it");
}
writeFileSync(output, html);
