// A game shared as a link: the Share button on a replay makes the link the terminal's --share
// makes; that link, opened in a fresh page of this engine and in the one-page file from disk,
// plays the same game to the terminal's last screen, saying whose bean it was; a cut, a too
// long, a wrong-version, a hostile and an empty code each give the reader's one line, play
// nothing and leave the page ready to play a new game.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { test } from "node:test";

import { differences, engineLacks, GamePage, kWebDist, showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";
import { fasterClockScript } from "./support/faster_clock.mjs";
import { goldenRecordingPath, goldenScreen, serveRecordings } from "./support/recordings.mjs";

const session = await sessionForThisFile();

const golden = readFileSync(goldenRecordingPath(), "utf8");
// The terminal edition's code for the golden game.
const terminalCode = execFileSync(process.env.KAZOOTRON_BINARY ?? "kazootron",
                                  ["--share", goldenRecordingPath()], { encoding: "utf8" }).trim();
const first24 = (screen) => ({ text: screen.text.slice(0, 24), foreground: screen.foreground.slice(0, 24),
                               background: screen.background.slice(0, 24) });

async function watchToTheEnd(game) {
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
  await game.page.evaluate(() => document.activeElement.blur());
  await game.press("Enter");
  await game.page.waitForFunction(() => window.kazootron.ended);
  return game.state();
}

test("Share on a replay copies the terminal's link, which plays the game to its last screen",
     { timeout: 200000 }, async () => {
  const game = await session.open({
    url: `${session.url}?replay=recordings/whole_game.kzr`,
    prepare: (page) => serveRecordings(page, { "whole_game.kzr": golden }),
  });
  // Share is pressed once the replay has said it is ready to play, as a player sees it.
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready &&
                                         document.getElementById("status").textContent.startsWith("Replaying "));
  await game.page.click("#share");
  await game.page.waitForFunction(() => window.kazootron.sharedLink !== null);
  const link = await game.page.evaluate(() => window.kazootron.sharedLink);
  const address = link.slice(0, link.indexOf("#"));
  // The page's own address: the link plays the game, not the recording replayed here.
  assert.equal(address, session.url);
  assert.equal(link.slice(link.indexOf("#")), `#game=${terminalCode}`);
  assert.ok(link.length - address.length <= 600, `${link.length - address.length} characters after the address`);
  assert.match((await game.state()).status, /^The link to this game( is copied)?: /);
  await game.page.close();

  const shared = await session.open({ url: link,
                                      prepare: (page) => page.evaluateOnNewDocument(fasterClockScript(16)) });
  await shared.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
  assert.match((await shared.state()).status, /^A shared game: Bob's bean against Harry the Mean Spleen\. /);
  assert.equal(await shared.page.$eval("#new-game", (link) => link.href), `${session.url}`.split("#")[0]);
  await shared.page.click("#sound");
  const state = await watchToTheEnd(shared);
  assert.equal(state.failure, null);
  assert.match(await shared.page.evaluate(() => window.kazootron.replayEnded), /^End of the recording: 92 keys in 0:59\.$/);
  assert.deepEqual(differences(first24(await shared.screen()), goldenScreen("whole_game_final_screen.txt")), []);
  // The code stayed in the fragment: no request carried it.
  assert.deepEqual(shared.pageErrors, []);
  await shared.page.close();
});

// What a site that draws a link's preview reads of the page, without running it: its title,
// its description and an image of the release's own, which loads as a PNG large enough.
test("the page describes itself for a shared link's preview", async () => {
  const game = await session.open();
  const preview = await game.page.evaluate(async () => {
    const tags = {};
    for (const meta of document.querySelectorAll('meta[property^="og:"], meta[name^="twitter:"]')) {
      tags[meta.getAttribute("property") ?? meta.getAttribute("name")] = meta.content;
    }
    const image = await fetch(new URL(tags["og:image"], location.href));
    const bitmap = await createImageBitmap(await image.blob());
    return { tags, image: { status: image.status, type: image.headers.get("content-type"),
                            size: `${bitmap.width}x${bitmap.height}` } };
  });
  const { tags } = preview;
  assert.equal(tags["og:title"], "KAZOOTRON");
  assert.match(tags["og:description"] ?? "", /Harry the Mean Spleen/);
  assert.equal(tags["twitter:card"], "summary");
  assert.ok(tags["og:image:alt"], "the image is described");
  // The icon's own 512x512: more than the 200x200 the sites drawing previews ask for at least.
  assert.deepEqual(preview.image, { status: 200, type: "image/png", size: "512x512" });
  await game.page.close();
});

// Share where the browser has a share sheet (here one of the test's own, which keeps what it
// was given and answers as it is told): on a phone the link goes there, a sheet put away leaves
// it shown and copies nothing, and a sheet the browser refuses leaves it to be copied; a
// desktop's sheet is not used, the link copied as before.
const kShareSheets = [
  { touch: true, answer: "share", went: "shared", said: /^The link to this game is shared: / },
  { touch: true, answer: "AbortError", went: "put away", said: /^The link to this game: / },
  { touch: true, answer: "NotAllowedError", went: /^(copied|shown)$/, said: /^The link to this game( is copied)?: / },
  { touch: false, answer: "share", went: /^(copied|shown)$/, said: /^The link to this game( is copied)?: / },
];
const shareSheetScript = (answer) => `(() => {
  window.sharedWith = [];
  navigator.canShare = () => true;
  navigator.share = async (data) => {
    window.sharedWith.push(data.url);
    if (${JSON.stringify(answer)} !== "share") throw new DOMException("as the test asks", ${JSON.stringify(answer)});
  };
})();`;
for (const { touch, answer, went, said } of kShareSheets) {
  test(`Share ${touch ? "on a phone" : "on a desktop"} with a share sheet that answers ${answer}`,
       { skip: touch && engineLacks("touchPoints") }, async () => {
    const game = await session.open({
      url: `${session.url}?replay=recordings/whole_game.kzr`,
      prepare: async (page) => {
        if (touch) await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
        await page.evaluateOnNewDocument(shareSheetScript(answer));
        await serveRecordings(page, { "whole_game.kzr": golden });
      },
    });
    await game.page.waitForFunction(() => window.kazootron.ready &&
                                           document.getElementById("status").textContent.startsWith("Replaying "));
    await game.page.click("#share");
    await game.page.waitForFunction(() => window.kazootron.sharedLinkWent !== null);
    const { link, wentAs, sheetHad } = await game.page.evaluate(() => ({
      link: window.kazootron.sharedLink, wentAs: window.kazootron.sharedLinkWent, sheetHad: window.sharedWith }));
    if (went instanceof RegExp) assert.match(wentAs, went);
    else assert.equal(wentAs, went);
    assert.deepEqual(sheetHad, touch ? [link] : [], "what the share sheet was given");
    const status = (await game.state()).status;
    assert.match(status, said);
    assert.ok(status.endsWith(link), `the link is shown: ${status}`);
    await game.page.close();
  });
}

test("Share on a replay too long for a link says so in one line and makes no link", async () => {
  const keys = Array.from({ length: 60000 }, (_, index) => `key 20 ${(index + 1) * 400} ${(index + 1) * 1000000000}\n`);
  const long = `kazootron-recording 1 game 1.0.0 terminal 80x25\n${keys.join("")}`;
  const game = await session.open({
    url: `${session.url}?replay=recordings/long.kzr`,
    prepare: (page) => serveRecordings(page, { "long.kzr": long }),
  });
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready &&
                                         document.getElementById("status").textContent.startsWith("Replaying "));
  await game.page.click("#share");
  await game.page.waitForFunction(() => !document.getElementById("status").textContent.startsWith("Replaying "));
  assert.equal((await game.state()).status,
               "kazootron: recordings/long.kzr: too long to share as a game link (its records come to more than the " +
               "1 MiB a link may hold, where a whole game's take a few kB): send the file instead");
  assert.equal(await game.page.evaluate(() => window.kazootron.sharedLink), null);
  await game.page.close();
});

const kCut = "the game link is cut short or damaged: it holds no whole game";
const kNotACode = "this is not a KAZOOTRON game link (its code should begin with \"kz1.\")";
const kLater = "not the version 1 this kazootron reads: open it with the kazootron that made it";
const holding = (what) => `the game link is damaged: its code holds ${what}, which no game code has ` +
                          "(a code holds letters, digits, - and _ after its dot)";
const kTooLong = "the game link is too long to be a game's (more than 64 kB)";
// What follows "#" in each link, and the reader's problem with it.
const kBadLinks = [
  { name: "a cut", fragment: `game=${terminalCode.slice(0, terminalCode.length / 2)}`, problem: kCut },
  { name: "a wrong version", fragment: `game=kz7.${terminalCode.slice(4)}`, problem: `the game link is in version 7, ${kLater}` },
  { name: "a far later version", fragment: "game=kz99999.x", problem: `the game link is in version 99999, ${kLater}` },
  { name: "a too long", fragment: `game=kz1.${"A".repeat(70000)}`, problem: kTooLong },
  { name: "a 100 kB", fragment: `game=kz1.${"A".repeat(100 * 1024)}`, problem: kTooLong },
  { name: "a hostile", fragment: "game=kz1.<img src=x onerror=window.kazootronOwned=1>", problem: holding("'<'") },
  { name: "a second hash's", fragment: `game=${terminalCode}#more`, problem: holding("'#'") },
  { name: "a lone dot's", fragment: "game=.", problem: kNotACode },
  { name: "a lone dot's with another field", fragment: "game=.&x=1", problem: kNotACode },
  { name: "an empty", fragment: "game=", problem: "the game link holds no game: a game's link ends in #game= and its code" },
  { name: "a bare version's", fragment: "game=kz1.", problem: kCut },
];

// Refused, the link leaves the page at its start screen with the reader's one line, its
// fragment gone so that a reload plays a new game, and a key starts that game's title.
for (const { name, fragment, problem } of kBadLinks) {
  test(`${name} link gives the reader's one line and leaves the page ready for a new game`, async () => {
    const game = await session.open({ url: `${session.url}#${fragment}` });
    // An engine that opens the page in the window of the page before it only changes the
    // fragment, and the page reloads for the new game: the refusal is what is waited for.
    await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready &&
                                          window.kazootron.replayRefused !== null);
    const line = `kazootron: the game link:1: ${problem}`;
    assert.equal(await game.page.evaluate(() => window.kazootron.replayRefused), line);
    assert.equal((await game.state()).status, `${line}. Press any key or click to play a new game.`);
    assert.match((await game.screen()).text[12], /Press any key or click to play/);
    assert.equal(await game.page.evaluate(() => window.kazootron.replaying), null);
    assert.equal(await game.page.evaluate(() => window.location.hash), "", "the refused link is still in the address");
    assert.equal(await game.page.evaluate(() => typeof window.kazootronOwned), "undefined");
    assert.equal(await game.page.$("#status img"), null);
    await game.page.evaluate(() => document.activeElement.blur());
    await game.press("Space");
    await game.waitForKeyWait(showsNamePrompt);
    assert.equal((await game.state()).failure, null);
    assert.deepEqual(game.pageErrors, []);
    await game.page.close();
  });
}

test("the one-page file opened from disk plays a shared link", { timeout: 200000 }, async () => {
  const folder = mkdtempSync(join(tmpdir(), "kazootron-one-page-link-"));
  const pageFile = join(folder, "kazootron.html");
  execFileSync(process.execPath, [join(import.meta.dirname, "../../../scripts/release/single_page.mjs"), kWebDist, pageFile]);
  const { launchBrowser } = await import("./support/browser.mjs");
  const launched = await launchBrowser();
  try {
    // WebKit's driver puts early scripts only into what its proxy serves, never into a file:
    // there the clock is sped up once the page is ready, before the replay starts.
    const early = launched.engine !== "webkit";
    const game = await GamePage.open({ url: `${pathToFileURL(pageFile).href}#game=${terminalCode}`, browser: launched.browser,
                                       clockTimes: early ? 16 : 1 });
    await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
    if (!early) await game.page.evaluate(fasterClockScript(16).replace(/;\s*$/, ""));
    await game.page.click("#sound");
    const state = await watchToTheEnd(game);
    assert.equal(state.failure, null);
    assert.deepEqual(differences(first24(await game.screen()), goldenScreen("whole_game_final_screen.txt")), []);
  } finally {
    await launched.close();
    rmSync(folder, { recursive: true, force: true });
  }
});
