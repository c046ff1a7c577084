// Recordings in the page: the one to replay, from a ?replay= address on this page's own site or
// from a file the player picked (kept over the reload that starts it), and the download of the
// game played so far. The game's own reader (in the WebAssembly) reads and checks them; nothing
// here looks inside one.
import { largeKept } from "./storage.js";

// The tab's session storage names the picked recording and where its bytes wait: in the page's
// IndexedDB, which holds the largest the reader takes, or beside the name where IndexedDB is
// refused and the file is small enough for session storage.
const kPickedKey = "kazootron.pickedRecording";

// What the status line says of a kept recording that cannot be read back, which is left out.
export const kDamagedPickNotice = "The recording picked before the reload could not be read back " +
                                  "and is left out: pick it again to replay it.";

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

// The game's own name, which it sends with its tables, begins every message of the page's as it
// begins the game's.
let programName = "";
export function setProgramName(name) {
  programName = name;
}
export function programLine(text) {
  return programName === "" ? text : `${programName}: ${text}`;
}

// Keeps a picked file for the page to replay once reloaded; a message if it cannot be kept
// anywhere.
export async function keepPickedRecording(storage, name, bytes, large = largeKept) {
  let stored = null;
  try {
    stored = await large.put({ name, bytes });
    storage.setItem(kPickedKey, JSON.stringify({ name, stored }));
    return null;
  } catch {
    if (stored !== null) large.take(stored).catch(() => {});
  }
  try {
    storage.setItem(kPickedKey, JSON.stringify({ name, bytes: bytesToText(bytes) }));
    return null;
  } catch (error) {
    return programLine(`${name}: cannot keep the recording for its replay (${error.message})`);
  }
}

// The picked recording kept before the reload, taken once: { name, picked, bytes }, or
// { notice } if what was kept is damaged or gone, or null if none was.
async function takePickedRecording(storage, large) {
  const kept = storage.getItem(kPickedKey);
  if (kept === null) return null;
  storage.removeItem(kPickedKey);
  try {
    const { name, bytes, stored } = JSON.parse(kept);
    if (typeof name !== "string") throw new Error("no name");
    if (typeof bytes === "string") return { name, picked: true, bytes: textToBytes(bytes) };
    if (typeof stored !== "string") throw new Error("no bytes");
    const entry = await large.take(stored);
    if (entry?.name !== name || !(entry.bytes instanceof Uint8Array)) throw new Error("not kept");
    return { name, picked: true, bytes: entry.bytes };
  } catch (error) {
    console.warn(programLine("the picked recording kept for the reload is left out:"), error);
    return { notice: kDamagedPickNotice };
  }
}

// The body of a response, read as it comes up to `largestBytes`: null as soon as it is larger,
// with the rest never fetched. A length the server gives is believed before a byte is read.
// `stopFetching` ends the fetch itself: a cancelled body alone leaves WebKit downloading the
// rest whenever the page is busy just after, and an aborted fetch stops at once. `received` is
// told the bytes so far after each piece; `givenUp` is a promise that rejects when the caller
// gives up waiting, which ends the read with its error.
export async function readUpTo(response, largestBytes, stopFetching = () => {}, received = () => {},
                               givenUp = new Promise(() => {})) {
  const encoded = (response.headers.get("Content-Encoding") ?? "identity") !== "identity";
  const length = Number(response.headers.get("Content-Length"));
  if (!encoded && Number.isFinite(length) && length > largestBytes) {
    stopFetching();
    await response.body?.cancel().catch(() => {});
    return null;
  }
  if (!response.body) return new Uint8Array(await Promise.race([response.arrayBuffer(), givenUp]));
  const reader = response.body.getReader();
  const chunks = [];
  let total = 0;
  for (;;) {
    let piece;
    try {
      piece = await Promise.race([reader.read(), givenUp]);
    } catch (error) {
      stopFetching();
      reader.cancel().catch(() => {});
      throw error;
    }
    const { done, value } = piece;
    if (done) break;
    total += value.length;
    if (total > largestBytes) {
      stopFetching();
      await reader.cancel().catch(() => {});
      return null;
    }
    chunks.push(value);
    received(total);
  }
  const bytes = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// How long a recording's server may keep the page waiting without progress, and what counts
// as progress: a recording is a few hundred kB at most for a real game, so a server that sends
// less than this in that time has stalled, or sends a byte now and then to look alive. The wait
// is the network's, so it is counted on the wall clock (Date), not on the game's.
export const kStalledFetchMs = 15000;
const kProgressBytes = 64 * 1024;
const kStallLookEveryMs = 250;

// Rejects once `stalledMs` pass with no call of `progressed()`, with the message for the wait
// it was in; `stop()` ends the watch.
function stallWatch(stalledMs, onStall) {
  let giveUp;
  let why = `no answer from the server in ${stalledMs / 1000} seconds`;
  let lastProgress = Date.now();
  const givenUp = new Promise((resolve, reject) => { giveUp = reject; });
  givenUp.catch(() => {});
  const timer = setInterval(() => {
    if (Date.now() - lastProgress < stalledMs) return;
    clearInterval(timer);
    // Given up before the fetch is stopped, so that the wait ends with this message and not
    // with the abort's.
    giveUp(new Error(why));
    onStall();
  }, kStallLookEveryMs);
  return {
    givenUp,
    answered() {
      why = `the server sent next to nothing for ${stalledMs / 1000} seconds`;
    },
    progressed() {
      lastProgress = Date.now();
    },
    stop: () => clearInterval(timer),
  };
}

// What to replay, if anything: { name, picked, bytes } once it is at hand (bytes null for a
// file larger than `largestBytes`, a number or a promise of one, which the game's reader
// refuses as such), or { name, message } when it cannot be had, or { notice } when a kept one
// was damaged and there is nothing else. A picked file is taken once: the next reload plays a
// game again.
export async function recordingToReplay(location, storage, largestBytes,
                                        { large = largeKept, stalledMs = kStalledFetchMs } = {}) {
  const picked = await takePickedRecording(storage, large);
  if (picked?.name !== undefined) return picked;
  const notice = picked?.notice;
  const address = new URLSearchParams(location.search).get("replay");
  if (address === null) return notice ? { notice } : null;
  // The game's tables, the largest recording among them, have come once this is known: every
  // refusal below then begins with the game's name.
  const largest = await largestBytes;
  const refused = (why) => ({ name: address, message: programLine(`${address}: ${why}`), notice });
  // An empty address would be this page itself.
  if (address.trim() === "") {
    return { name: address, notice,
             message: programLine("?replay= names no recording: give it the address of one on this site, " +
                                  "such as ?replay=recordings/game.kzr") };
  }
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
  // The fetch waited for the limit: until its body is read, a browser takes in what the server
  // sends (Firefox and WebKit all of it), so only a fetch that is read at once stays small.
  const fetching = new AbortController();
  const watch = stallWatch(stalledMs, () => fetching.abort());
  try {
    let response;
    try {
      response = await Promise.race([
        fetch(url, { credentials: "same-origin", cache: "no-store", signal: fetching.signal }), watch.givenUp]);
    } catch (error) {
      return refused(`cannot fetch the recording (${error.message})`);
    }
    watch.answered();
    if (response.url && new URL(response.url).origin !== location.origin) return refused(ownSite);
    if (!response.ok) return refused(`cannot fetch the recording (HTTP ${response.status})`);
    let nextProgress = kProgressBytes;
    const received = (total) => {
      if (total < nextProgress) return;
      nextProgress = total + kProgressBytes;
      watch.progressed();
    };
    try {
      const bytes = await readUpTo(response, largest, () => fetching.abort(), received, watch.givenUp);
      return { name: address, picked: false, bytes, notice };
    } catch (error) {
      return refused(`cannot fetch the recording (${error.message})`);
    }
  } finally {
    watch.stop();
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
// browser never sends to a server. The game itself (in the WebAssembly) reads the link, checks
// its code and makes the link to share, as the terminal's --share and --replay do; nothing here
// looks inside one, and nothing in it is run, or shown but as plain text.

// Calls `call` with the text copied into the game's memory, freed after.
function withTextInGame(module, text, call) {
  const size = module.lengthBytesUTF8(text) + 1;
  const pointer = module._malloc(size);
  try {
    module.stringToUTF8(text, pointer, size);
    return call(pointer);
  } finally {
    module._free(pointer);
  }
}

// Whether the page's address is a link to a game, which the page opens on rather than a new game.
export function linksAGame(module, address) {
  return withTextInGame(module, address, (pointer) => module._kazootronLinksAGame(pointer) !== 0);
}

// Hands the link to the game's reader: the empty text if its game can be replayed, else the
// reader's one line on what is wrong. Whatever the link holds, the page stays ready to play: a
// fault in the reader itself is a refusal too.
export function loadGameLink(module, address) {
  try {
    return withTextInGame(module, address, (pointer) => module.UTF8ToString(module._kazootronLoadGameLink(pointer)));
  } catch (error) {
    console.warn(programLine("the game link's reader failed:"), error);
    return programLine("the game link: it cannot be read here");
  }
}

// The link that plays the game to share on this page, as the game makes it; "" if there is none
// (the game's kazootronGameCodeProblem says why).
export function gameLinkFor(module, location) {
  // The link plays the game itself, not the recording this page may be replaying.
  const page = new URL(location.href);
  page.searchParams.delete("replay");
  return withTextInGame(module, page.href, (pointer) => module.UTF8ToString(module._kazootronGameLink(pointer)));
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
