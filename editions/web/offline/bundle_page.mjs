// The page's modules as a release ships them: one minified script with all that a first game
// needs, and one of its own for each part the page loads only when it is first used (an
// import() in the page: the watching bar, the replay's offer, the reader's view), each named by
// its contents (contentName), the names inside them too, so that a script names only scripts
// of its own release. A part shares no module with the script that loads it (a module is one
// instance in the page, so a copy would be a second), but for those that only make an element
// and keep nothing.
import { basename, dirname, join } from "node:path";
import * as esbuild from "esbuild";

const kCopiedModules = ["page-button.js"];

// One script: the module and what it imports, but not what it loads later, whose plain names
// (watching-bar.js) it gives.
async function bundleOne(entry, { target, define }) {
  const later = new Set();
  const loadedLater = {
    name: "loaded-later",
    setup(build) {
      build.onResolve({ filter: /.*/ }, (resolving) => {
        if (resolving.kind !== "dynamic-import") return undefined;
        later.add(resolving.path);
        return { path: resolving.path, external: true };
      });
    },
  };
  const built = await esbuild.build({
    entryPoints: [entry], bundle: true, minify: true, format: "esm", target, legalComments: "none",
    charset: "utf8", write: false, metafile: true, define, logLevel: "silent", plugins: [loadedLater],
  });
  const modules = Object.keys(built.metafile.inputs).map((path) => basename(path));
  return { text: built.outputFiles[0].text, later: [...later], modules };
}

// The scripts of the page from its first module `entry`: { plainName, name, bytes } each, the
// first the page's own.
export async function bundlePage(entry, { target, define, contentName }) {
  const scripts = [];
  const make = async (path, loadedBy) => {
    const script = await bundleOne(path, { target, define });
    const shared = script.modules.filter((module) => loadedBy.includes(module) && !kCopiedModules.includes(module));
    if (shared.length > 0) {
      throw new Error(`${basename(path)}, loaded when first used, shares ${shared.join(", ")} with the page's script`);
    }
    let text = script.text;
    for (const specifier of script.later) {
      const name = await make(join(dirname(path), specifier), [...loadedBy, ...script.modules]);
      text = text.replaceAll(`"${specifier}"`, `"./${name}"`);
    }
    const bytes = Buffer.from(text);
    const plainName = basename(path);
    const name = contentName(plainName, bytes);
    scripts.push({ plainName, name, bytes });
    return name;
  };
  await make(entry, []);
  return scripts.reverse();
}
