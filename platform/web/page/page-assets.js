// The files the page loads besides its scripts: from the page's own site as a rule, or from the
// page itself when it was packed into one file to be opened from disk, where a browser fetches
// nothing. The packed page puts each file's bytes (base64) in window.kazootronPackedFiles.
const packed = globalThis.kazootronPackedFiles ?? null;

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
  const response = await fetch(name);
  if (!response.ok) throw new Error(`${name} did not load (${response.status})`);
  return new Uint8Array(await response.arrayBuffer());
}

// Starts the game's script, and gives it its WebAssembly when the page carries it.
export function startGameScript(module, onError) {
  const script = document.createElement("script");
  if (packed) {
    module.wasmBinary = decoded(packed["kazootron.wasm"]);
    script.textContent = new TextDecoder().decode(decoded(packed["kazootron.js"]));
  } else {
    script.src = "kazootron.js";
    script.onerror = onError;
  }
  document.body.appendChild(script);
}
