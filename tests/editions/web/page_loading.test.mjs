// The start screen is the page's own: it shows with the page, its style, its script and the
// font, while the game's code (kazootron.js and its WebAssembly) still loads behind it; a key
// pressed before that code has come starts the game once it has.
import assert from "node:assert/strict";
import { createServer, request as httpRequest } from "node:http";
import { after, before, test } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { kEngine, kWebDist, requirePrerequisites, showsNamePrompt } from "./support/game_page.mjs";
import { serveFolder } from "./support/static_server.mjs";

await requirePrerequisites();
const kStartText = "Press any key or click to play";
let engine;
let files;
before(async () => {
  engine = await launchBrowser();
  files = await serveFolder(kWebDist);
});
after(async () => {
  await engine.close();
  await files.close();
});

// The release's server, but its WebAssembly held back until the test lets it go, however long
// the browser takes to show the start screen: whether it has been sent yet, and the way to let
// it go. With `cut` ("before its answer" or "halfway") the connection that carries the
// WebAssembly drops there, as a server that goes down mid-download drops it.
async function serverHoldingBackTheWebAssembly({ cut = null } = {}) {
  let letGo;
  const released = new Promise((resolve) => { letGo = resolve; });
  const held = { sent: false };
  const server = createServer(async (incoming, outgoing) => {
    const webAssembly = /^\/kazootron\.[0-9a-f]{10}\.wasm$/.test(incoming.url);
    if (webAssembly) {
      await released;
      held.sent = true;
      if (cut === "before its answer") return incoming.socket.destroy();
    }
    const upstream = httpRequest(new URL(incoming.url, files.url),
                                 { method: incoming.method, headers: incoming.headers }, (answer) => {
      outgoing.writeHead(answer.statusCode, answer.headers);
      if (webAssembly && cut === "halfway") {
        answer.once("data", (chunk) => outgoing.write(chunk.subarray(0, chunk.length >> 1), () => incoming.socket.destroy()));
        return;
      }
      answer.pipe(outgoing);
    });
    incoming.pipe(upstream);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    held,
    letGo,
    close: () => new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); }),
  };
}

test("the start screen shows before the WebAssembly has come, and the keys pressed then start and reach the game",
     async () => {
  const server = await serverHoldingBackTheWebAssembly();
  const page = await engine.browser.newPage();
  try {
    await page.goto(server.url);
    await page.waitForFunction((text) => window.kazootron?.startShown && window.kazootron.screen().text[12].includes(text),
                               {}, kStartText);
    assert.equal(server.held.sent, false, "the WebAssembly was sent before the start screen showed");
    assert.equal(await page.evaluate(() => window.kazootron.gameCodeArrived), false);
    await page.keyboard.press("Enter");
    assert.equal(await page.evaluate(() => window.kazootron.state), "starting");
    assert.equal(await page.evaluate(() => document.getElementById("status").textContent),
                 "The game starts as soon as it has loaded.");
    // Typed during the title's tune, as the terminal takes it: the name prompt comes with it.
    await page.keyboard.press("B");
    server.letGo();
    await page.waitForFunction(() => window.kazootron.waitingForKey || window.kazootron.failure);
    const shown = await page.evaluate(() => ({ failure: window.kazootron.failure, screen: window.kazootron.screen() }));
    assert.equal(shown.failure, null);
    assert.ok(showsNamePrompt(shown.screen), `the key kept did not start the game:\n${shown.screen.text.join("\n")}`);
    assert.match(shown.screen.text[9], /What is your bean's name\? B /, "the key typed while the game loaded");
  } finally {
    server.letGo();
    await page.close();
    await server.close();
  }
});

// A first visit whose WebAssembly never comes whole: the page says so, where it would go on
// saying that the game starts as soon as it has loaded. WebKit never settles the page's fetch
// of its preloaded WebAssembly once that download is cut halfway (a fetch made later gets the
// bytes that came), so there the page cannot tell.
const kCuts = [
  { cut: "before its answer" },
  { cut: "halfway", skip: kEngine.name === "webkit" && "WebKit leaves the fetch of a preloaded file cut halfway unsettled" },
];
for (const { cut, skip } of kCuts) {
  test(`a WebAssembly download dropped ${cut} stops the game with a word`, { skip }, async () => {
    const server = await serverHoldingBackTheWebAssembly({ cut });
    const page = await engine.browser.newPage();
    try {
      await page.goto(server.url);
      await page.waitForFunction(() => window.kazootron?.startShown);
      await page.keyboard.press("Enter");
      server.letGo();
      await page.waitForFunction(() => window.kazootron.failure !== null);
      assert.match(await page.evaluate(() => document.getElementById("status").textContent),
                   /^The game stopped: .+ Reload the page to start a new one\.$/);
    } finally {
      await page.close();
      await server.close();
    }
  });
}
