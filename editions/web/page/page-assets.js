// The files the page loads besides its scripts: from the page's own site as a rule, or from the
// page itself when it was packed into one file to be opened from disk, where a browser fetches
// nothing. The packed page puts each file's bytes (base64) in window.kazootronPackedFiles.
const packed = globalThis.kazootronPackedFiles ?? null;
// Each file of the release under the name the build gave it, made from its contents, so that
// no cache can hand this page another release's copy (the build writes the table in with
// esbuild's define, as the text of a JSON object: an object defined would be a module of its
// own; the page's sources as they are use the plain names).
const kReleaseNames = typeof KAZOOTRON_RELEASE_NAMES === "string" ? JSON.parse(KAZOOTRON_RELEASE_NAMES) : {};
const releaseName = (name) => kReleaseNames[name] ?? name;

// True when the page plays from one file, with nothing to fetch and nothing to install.
export const kPackedPage = packed !== null;

function decoded(base64) {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// The bytes of one of the page's files.
export async function fileBytes(name) {
  if (packed && name in packed) return decoded(packed[name]);
  const response = await fetch(releaseName(name));
  if (!response.ok) throw new Error(`${name} did not load (${response.status})`);
  return new Uint8Array(await response.arrayBuffer());
}

// The game's WebAssembly, compiled as it streams in, or from its bytes where the server names
// it otherwise than application/wasm. Fetched here rather than by the game's script, whose
// loader leaves a fetch that fails before any answer (a dropped connection, a server gone)
// unheard, and the start screen waiting for good.
async function webAssemblyInstance(imports) {
  const name = releaseName("kazootron.wasm");
  const fetched = () => fetch(name, { credentials: "same-origin" }).then((response) => {
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    return response;
  });
  try {
    return (await WebAssembly.instantiateStreaming(fetched(), imports)).instance;
  } catch {
    return (await WebAssembly.instantiate(await (await fetched()).arrayBuffer(), imports)).instance;
  }
}

// Starts the game's script, and gives it its WebAssembly when the page carries it; `onError`
// is told which of the two did not load, and why where the browser says.
export function startGameScript(module, onError) {
  const script = document.createElement("script");
  if (packed) {
    module.wasmBinary = decoded(packed["kazootron.wasm"]);
    script.textContent = new TextDecoder().decode(decoded(packed["kazootron.js"]));
  } else {
    // The game's script finds its WebAssembly by name beside it.
    module.locateFile = (file) => releaseName(file);
    module.instantiateWasm = (imports, received) => {
      webAssemblyInstance(imports).then(received, (error) =>
        onError(`the game's WebAssembly (${releaseName("kazootron.wasm")}: ${error?.message ?? error})`));
      return {};
    };
    script.src = releaseName("kazootron.js");
    script.onerror = () => onError("the game's script");
  }
  document.body.appendChild(script);
}
