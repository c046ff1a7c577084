// A recording larger than the reader takes (64 MiB) is refused by its address without being
// fetched: at once when the server gives its length, and as soon as the bytes pass the limit
// when it does not. The server here sends lines, 100 MB with the length or 256 MB without, and
// counts what it got to send. A server that stalls, silent or sending a byte now and then, is
// given up on after 15 s of the page's wall clock (Date), run fast here with its timers, with
// one line.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize, sep } from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { engineLacks } from "./support/engines.mjs";
import { GamePage, kWebDist, requirePrerequisites, showsNamePrompt } from "./support/game_page.mjs";

await requirePrerequisites();

const kMiB = 1024 * 1024;
const kLimitBytes = 64 * kMiB;
const kHugeBytes = { withLength: 100 * 1000 * 1000, streamed: 256 * kMiB };
const kChunk = Buffer.from("time 08:56:27.38\n".repeat(4096));
// The page's wall clock and timers, sped up for the stalled servers, whose bytes come as often
// on that clock.
const kStallClockTimes = 16;
const kTrickleEveryMs = 2000 / kStallClockTimes;
const kTypes = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };

// Bytes sent for each huge recording, once its connection has closed.
const sent = new Map();
let server;
let url;
let chromium;

function sendHuge(response, name, withLength) {
  const size = withLength ? kHugeBytes.withLength : kHugeBytes.streamed;
  response.writeHead(200, { "Content-Type": "text/plain", ...(withLength ? { "Content-Length": size } : {}) });
  let written = 0;
  const done = new Promise((resolve) => response.on("close", () => resolve(written)));
  sent.set(name, done);
  const more = () => {
    while (written < size) {
      const piece = kChunk.subarray(0, Math.min(kChunk.length, size - written));
      written += piece.length;
      if (!response.write(piece)) {
        response.once("drain", more);
        return;
      }
    }
    response.end();
  };
  more();
}

// Answers at once, then sends a recording a byte at a time, one every 2 s of the page's clock,
// for as long as the page listens. Without "nosniff", Chromium would hold the first bytes back to guess their type,
// and the page would see none of them.
function trickle(response) {
  response.writeHead(200, { "Content-Type": "text/plain", "X-Content-Type-Options": "nosniff" });
  const text = Buffer.from("kazootron-recording 1 game 1.0.0 terminal 80x25\n" + "time 08:56:27.38\n".repeat(1000));
  let sent = 0;
  const timer = setInterval(() => response.write(text.subarray(sent, ++sent)), kTrickleEveryMs);
  response.on("close", () => clearInterval(timer));
}

before(async () => {
  const root = normalize(kWebDist) + sep;
  server = createServer(async (request, response) => {
    const path = new URL(request.url, "http://localhost").pathname;
    if (path === "/recordings/huge-with-length.kzr") return sendHuge(response, path, true);
    if (path === "/recordings/huge-streamed.kzr") return sendHuge(response, path, false);
    if (path === "/recordings/silent.kzr") return undefined;  // never answered
    if (path === "/recordings/trickle.kzr") return trickle(response);
    const file = normalize(join(root, path.endsWith("/") ? `${path}index.html` : path));
    try {
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": kTypes[extname(file)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  url = `http://127.0.0.1:${server.address().port}/`;
  chromium = await launchBrowser();
});
after(async () => {
  await chromium.close();
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
});

// How much may go out before the page stops it: what the sockets and the browser's network
// buffers hold, and for a stream without a length, the limit itself.
const kCases = [
  { name: "a 100 MB recording from a server that gives the length",
    path: "/recordings/huge-with-length.kzr", mostSent: 16 * kMiB },
  { name: "a 256 MB recording from a server that streams it without one",
    path: "/recordings/huge-streamed.kzr", mostSent: kLimitBytes + 64 * kMiB },
];

// Where the browser reads ahead of the page without bound, only the refusal itself is checked.
const kSentUnbounded = engineLacks("backPressure");

for (const { name, path, mostSent } of kCases) {
  test(`${name} is refused without being fetched whole`, async () => {
    const address = path.slice(1);
    const game = await GamePage.open({ url: `${url}?replay=${address}`, browser: chromium.browser });
    const state = await game.state();
    assert.match(state.status, new RegExp(`^kazootron: ${address.replace(/\./g, "\\.")}: .*large`));
    assert.equal(await game.page.evaluate(() => window.kazootron.replaying), null);
    const bytes = await sent.get(path);
    if (!kSentUnbounded) assert.ok(bytes <= mostSent, `${bytes} bytes were sent, at most ${mostSent} expected`);
    // A game can still be played.
    assert.match((await game.screen()).text[12], /Press any key or click to play/);
    assert.deepEqual(game.pageErrors, []);
    await game.page.close();
  });
}

// Date.now and new Date() run `times` as fast from the moment the page loads, as the page's
// timers do (faster_clock.mjs); when the page asked for the recording and when it said it gave
// up, on that clock.
function fastWallClockNotingTheFetch(page) {
  return page.evaluateOnNewDocument((times) => {
    const RealDate = Date;
    const startMs = RealDate.now();
    const nowMs = () => startMs + (RealDate.now() - startMs) * times;
    class FastDate extends RealDate {
      constructor(...args) { if (args.length === 0) super(nowMs()); else super(...args); }
      static now() { return nowMs(); }
    }
    window.Date = FastDate;
    const realFetch = window.fetch.bind(window);
    window.fetch = (resource, ...rest) => {
      if (String(resource).includes("/recordings/")) window.recordingAskedAt = Date.now();
      return realFetch(resource, ...rest);
    };
    document.addEventListener("DOMContentLoaded", () => {
      const status = document.getElementById("status");
      new MutationObserver(() => {
        if (status.textContent.startsWith("kazootron:")) window.recordingGivenUpAt ??= Date.now();
      }).observe(status, { childList: true, characterData: true, subtree: true });
    });
  }, kStallClockTimes);
}

const kStalled = [
  { name: "a server that never answers", path: "/recordings/silent.kzr",
    why: "no answer from the server in 15 seconds" },
  { name: "a server that sends a byte every 2 s", path: "/recordings/trickle.kzr",
    why: "the server sent next to nothing for 15 seconds" },
];

for (const { name, path, why } of kStalled) {
  test(`${name} is given up on after 15 s with one line, and a game can be played`, async () => {
    const address = path.slice(1);
    const game = await GamePage.open({ url: `${url}?replay=${address}`, browser: chromium.browser,
                                      clockTimes: kStallClockTimes, prepare: fastWallClockNotingTheFetch });
    const { status, failure } = await game.state();
    assert.equal(status, `kazootron: ${address}: cannot fetch the recording (${why})`);
    assert.equal(failure, null);
    // Not before the 15 s, on the page's wall clock.
    const waitedMs = await game.page.evaluate(() => window.recordingGivenUpAt - window.recordingAskedAt);
    assert.ok(waitedMs >= 15000, `given up after ${waitedMs} ms of the page's wall clock`);
    await game.press("Enter");
    await game.waitForKeyWait(showsNamePrompt);
    assert.deepEqual(game.pageErrors, []);
    await game.page.close();
  });
}
