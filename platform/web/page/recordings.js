// Recordings in the page: the one to replay, from a ?replay= address on this page's own site or
// from a file the player picked (kept in the tab's session storage over the reload that starts
// it), and the download of the game played so far. The game's own reader (in the WebAssembly)
// reads and checks them; nothing here looks inside one.
const kPickedKey = "kazootron.pickedRecording";

// Bytes kept as a string of one character per byte, so that session storage gives back exactly
// what the file held, faults and all, for the reader to judge.
function bytesToText(bytes) {
  let text = "";
  for (let start = 0; start < bytes.length; start += 8192) {
    text += String.fromCharCode(...bytes.subarray(start, start + 8192));
  }
  return text;
}

function textToBytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// Keeps a picked file for the page to replay once reloaded; a message if it cannot.
export function keepPickedRecording(storage, name, bytes) {
  try {
    storage.setItem(kPickedKey, JSON.stringify({ name, bytes: bytesToText(bytes) }));
    return null;
  } catch (error) {
    return `kazootron: ${name}: cannot keep the recording for its replay (${error.message})`;
  }
}

// The body of a response, read as it comes up to `largestBytes`: null as soon as it is larger,
// with the rest never fetched. A length the server gives is believed before a byte is read.
// `stopFetching` ends the fetch itself: a cancelled body alone leaves WebKit downloading the
// rest whenever the page is busy just after, and an aborted fetch stops at once.
export async function readUpTo(response, largestBytes, stopFetching = () => {}) {
  const encoded = (response.headers.get("Content-Encoding") ?? "identity") !== "identity";
  const length = Number(response.headers.get("Content-Length"));
  if (!encoded && Number.isFinite(length) && length > largestBytes) {
    stopFetching();
    await response.body?.cancel().catch(() => {});
    return null;
  }
  if (!response.body) return new Uint8Array(await response.arrayBuffer());
  const reader = response.body.getReader();
  const chunks = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    total += value.length;
    if (total > largestBytes) {
      stopFetching();
      await reader.cancel().catch(() => {});
      return null;
    }
    chunks.push(value);
  }
  const bytes = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// What to replay, if anything: { name, picked, bytes } once it is at hand (bytes null for a
// file larger than `largestBytes`, a number or a promise of one, which the game's reader
// refuses as such), or { name, message } when it cannot be had. A picked file is taken once: the next reload plays a game
// again.
export async function recordingToReplay(location, storage, largestBytes) {
  const kept = storage.getItem(kPickedKey);
  if (kept !== null) {
    storage.removeItem(kPickedKey);
    try {
      const { name, bytes } = JSON.parse(kept);
      return { name, picked: true, bytes: textToBytes(bytes) };
    } catch {
      // Storage that no longer holds what this page wrote: there is nothing to replay.
    }
  }
  const address = new URLSearchParams(location.search).get("replay");
  if (address === null) return null;
  const refused = (why) => ({ name: address, message: `kazootron: ${address}: ${why}` });
  let url;
  try {
    url = new URL(address, location.href);
  } catch {
    return refused("not a web address");
  }
  // A recording from elsewhere could be anything put in the player's way by a link; only this
  // page's own site is asked.
  const ownSite = `only a recording on this page's own site (${location.origin}) is replayed`;
  if (url.origin !== location.origin) return refused(ownSite);
  // The fetch waits for the limit: until its body is read, a browser takes in what the server
  // sends (Firefox and WebKit all of it), so only a fetch that is read at once stays small.
  const largest = await largestBytes;
  const fetching = new AbortController();
  let response;
  try {
    response = await fetch(url, { credentials: "same-origin", cache: "no-store", signal: fetching.signal });
  } catch (error) {
    return refused(`cannot fetch the recording (${error.message})`);
  }
  if (response.url && new URL(response.url).origin !== location.origin) return refused(ownSite);
  if (!response.ok) return refused(`cannot fetch the recording (HTTP ${response.status})`);
  try {
    return { name: address, picked: false, bytes: await readUpTo(response, largest, () => fetching.abort()) };
  } catch (error) {
    return refused(`cannot fetch the recording (${error.message})`);
  }
}

function twoDigits(number) {
  return String(number).padStart(2, "0");
}

// Saves the text as kazootron-YYYYMMDD-HHMMSS.kzr, named for the moment of the download.
export function downloadRecording(text, now = new Date()) {
  const stamp = `${now.getFullYear()}${twoDigits(now.getMonth() + 1)}${twoDigits(now.getDate())}-` +
                `${twoDigits(now.getHours())}${twoDigits(now.getMinutes())}${twoDigits(now.getSeconds())}`;
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
  link.download = `kazootron-${stamp}.kzr`;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// A game shared as a link: its code stands in the address's fragment (#game=…), which the
// browser never sends to a server. The game's own reader (in the WebAssembly) reads and checks
// the code; nothing in it is run, or shown but as plain text.

export function gameCodeInFragment(location) {
  const fragment = location.hash.startsWith("#") ? location.hash.slice(1) : "";
  for (const field of fragment.split("&")) {
    if (field.startsWith("game=")) return field.slice("game=".length);
  }
  return null;
}

// The link that plays `code` on this page.
export function gameLinkFor(location, code) {
  return `${location.href.split("#")[0]}#game=${code}`;
}

// Hands the code to the game's reader: the empty text if it can be replayed, else the reader's
// one line on what is wrong. A code far past the longest the reader takes (`longest`) is cut to
// just past it, which the reader refuses as too long, so that no more than that is copied into
// the game.
export function loadGameCode(module, code, longest) {
  const kept = code.length > longest + 1 ? code.slice(0, longest + 1) : code;
  const size = module.lengthBytesUTF8(kept) + 1;
  const pointer = module._malloc(size);
  module.stringToUTF8(kept, pointer, size);
  const message = module.UTF8ToString(module._kazootronLoadGameCode(pointer));
  module._free(pointer);
  return message;
}

// Copies the link to the clipboard where the browser lets the page; whether it did.
export async function copyLink(link) {
  try {
    await navigator.clipboard.writeText(link);
    return true;
  } catch {
    return false;
  }
}
