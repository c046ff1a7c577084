// Recordings in the page: the golden game, recorded in a terminal, replayed on a faster clock to
// the terminal edition's final screen cell for cell; files the reader refuses, and a replay
// that goes another way, each with its one line under the screen, the terminal's own;
// addresses the page does not fetch from.
import assert from "node:assert/strict";
import { copyFileSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test as nodeTest } from "node:test";

import { differences, showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";
import { goldenRecordingPath, goldenScreen, replayedOnTheTestBackEnd,
         serveRecordings } from "./support/recordings.mjs";
import { fasterClockScript } from "./support/faster_clock.mjs";
import { partOf } from "./support/parts.mjs";

// Run in parts, each a CTest entry of its own (see tests/editions/web/CMakeLists.txt).
const test = partOf(nodeTest, { firstAlone: true });
const session = await sessionForThisFile({ screenshots: true });

const golden = readFileSync(goldenRecordingPath(), "utf8");

function openWithRecordings(address, files, { clockTimes = 1 } = {}) {
  let requested;
  return session
    .open({
      url: `${session.url}?replay=${encodeURIComponent(address)}`,
      prepare: async (page) => {
        requested = await serveRecordings(page, files);
        if (clockTimes !== 1) await page.evaluateOnNewDocument(fasterClockScript(clockTimes));
      },
    })
    .then((game) => ({ game, requested }));
}

// Until the replay ends, each wait bounded: the next frame, or the end, within a call's time.
async function waitForEnd(game) {
  for (;;) {
    const frames = await game.page.evaluate(() => (window.kazootron.ended ? null : window.kazootron.framesDrawn));
    if (frames === null) break;
    await game.page.waitForFunction((before) => window.kazootron.ended || window.kazootron.framesDrawn > before,
                                    {}, frames);
  }
  return game.state();
}

// The golden game takes a minute at its own pace, so here it runs on a clock 64 times as fast;
// a replay is exact on any clock.
test("the golden game replays in the page to its terminal final screen, cell for cell", async () => {
  const { game } = await openWithRecordings("recordings/whole_game.kzr",
                                            { "whole_game.kzr": golden }, { clockTimes: 64 });
  assert.match((await game.state()).status, /^Replaying recordings\/whole_game\.kzr/);
  assert.match((await game.screen()).text[12], /Press any key or click to watch the recording/);
  // Silent, as a fast replay in the terminal is: tones sped up would be other pitches.
  await game.page.click("#sound");
  await game.page.evaluate(() => document.activeElement.blur());
  await game.press("Enter");
  // The player's typing is not the recording's: it changes nothing.
  await game.page.keyboard.type("Zed");
  await game.press("Enter");
  const state = await waitForEnd(game);
  assert.equal(state.failure, null);
  const line = await game.page.evaluate(() => window.kazootron.replayEnded);
  assert.match(line, /^End of the recording: \d+ keys in 0:59\.$/);
  assert.ok(state.status.startsWith(line), state.status);

  const shown = await game.screen();
  const fromTheTerminal = goldenScreen("whole_game_final_screen.txt");
  const first24 = (screen) => ({ text: screen.text.slice(0, 24),
                                 foreground: screen.foreground.slice(0, 24),
                                 background: screen.background.slice(0, 24) });
  assert.deepEqual(differences(first24(shown), fromTheTerminal), []);
  const replayedThere = replayedOnTheTestBackEnd(join(goldenRecordingPath(), ".."), "whole_game.kzr");
  assert.deepEqual(differences(shown, replayedThere.screen), [], "all 25 rows");

  const screenshot = join(tmpdir(), "kazootron-replay-end.png");
  await game.page.screenshot({ path: screenshot, fullPage: true });
  console.log(`the end of the replay: ${screenshot}`);
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

// Each refused as the terminal edition's reader refuses it, named as the page was given it.
const kBadFiles = [
  { name: "not a recording", text: "hello\n" },
  { name: "a newer format", text: golden.replace("kazootron-recording 1", "kazootron-recording 2") },
  { name: "a damaged key line", text: golden.replace(/^key 6f .*$/m, "key zz 1 2") },
  // A line cut short is forgiven only as the last one, where a crash leaves it.
  { name: "cut short in the middle", text: golden.replace(/^(key 6f \S+) \S+$/m, "$1") },
  // Far larger than any game, read whole before the reader judges it: by its address only, as
  // the picker's way with a file that large is the 20 MB replay's below.
  { name: "20 MB of something else", text: "x".repeat(20 * 1024 * 1024), byAddressOnly: true },
];

for (const { name, text, byAddressOnly } of kBadFiles) {
  test(`a bad file (${name}) is refused with the reader's line under the screen`, async () => {
    const folder = mkdtempSync(join(tmpdir(), "kazootron-bad-"));
    writeFileSync(join(folder, "bad.kzr"), text);
    const expected = replayedOnTheTestBackEnd(folder, "bad.kzr").message;
    assert.match(expected, /^kazootron: bad\.kzr:\d+: ./);
    const viaAddress = expected.replace("bad.kzr", "recordings/bad.kzr");

    const { game } = await openWithRecordings("recordings/bad.kzr", { "bad.kzr": text });
    assert.equal((await game.state()).status, viaAddress);
    assert.equal(await game.page.evaluate(() => window.kazootron.replayRefused), viaAddress);
    // Not frozen: the start screen is there, and a game can be played instead.
    assert.match((await game.screen()).text[12], /Press any key or click to play/);

    if (byAddressOnly) {
      await game.page.close();
      return;
    }
    // The picker gives the same line, with the file's own name.
    await Promise.all([game.page.waitForNavigation(),
                       (await game.page.$("#replay-file")).uploadFile(join(folder, "bad.kzr"))]);
    await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
    assert.equal((await game.state()).status, expected);
    assert.deepEqual(game.pageErrors, []);
    await game.page.close();
  });
}

// A recording that another version of the game would have made: the replay stops where it
// goes another way, with the line the terminal edition's replay stops with, under its last
// picture.
test("a replay that goes another way stops with the terminal's own line", async () => {
  const lines = golden.split("\n");
  lines.splice(lines.findIndex((line) => line.startsWith("time ")), 1);
  const text = lines.join("\n");
  const folder = mkdtempSync(join(tmpdir(), "kazootron-other-way-"));
  writeFileSync(join(folder, "other-way.kzr"), text);
  const expected = replayedOnTheTestBackEnd(folder, "other-way.kzr").message;
  assert.match(expected, /^kazootron: other-way\.kzr:\d+: the game went another way /);
  const viaAddress = expected.replace("other-way.kzr", "recordings/other-way.kzr");

  const { game } = await openWithRecordings("recordings/other-way.kzr", { "other-way.kzr": text },
                                            { clockTimes: 16 });
  assert.match((await game.state()).status, /^Replaying recordings\/other-way\.kzr/);
  await game.press("Enter");
  const state = await waitForEnd(game);
  assert.equal(state.failure, viaAddress);
  assert.equal(state.status, `The replay stopped: ${viaAddress}`);
  assert.equal(await game.page.evaluate(() => window.kazootron.replayEnded), null);
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

test("a recording that is not there says so", async () => {
  const { game } = await openWithRecordings("recordings/missing.kzr", {});
  assert.equal((await game.state()).status,
               "kazootron: recordings/missing.kzr: cannot fetch the recording (HTTP 404)");
  await game.page.close();
});

for (const address of ["http://example.invalid/whole_game.kzr", "//example.invalid/x.kzr",
                       "data:text/plain,kazootron-recording"]) {
  test(`a recording from elsewhere (${address}) is not fetched`, async () => {
    const { game, requested } = await openWithRecordings(address, {});
    const status = (await game.state()).status;
    assert.ok(status.startsWith(`kazootron: ${address}: only a recording on this page's own site`),
              status);
    assert.deepEqual(requested.filter((url) => !url.startsWith(session.url)), []);
    await game.page.close();
  });
}

// An empty address would fetch the page itself, which is no recording: it is refused as empty.
for (const search of ["?replay=", "?replay=%20", "?replay"]) {
  test(`an empty address (${search}) is refused as such, and a game can be played`, async () => {
    const game = await session.open({ url: `${session.url}${search}` });
    assert.equal((await game.state()).status,
                 "kazootron: ?replay= names no recording: give it the address of one on this site, " +
                 "such as ?replay=recordings/game.kzr");
    await game.press("Enter");
    await game.waitForKeyWait(showsNamePrompt);
    assert.deepEqual(game.pageErrors, []);
    await game.page.close();
  });
}

// Names from outside reach the status line as the terminal shows them: controls and the marks
// that turn the text's direction escaped, here in the reader's line that names the file and in
// the page's own line on an address.
const kForeignNames = [
  { name: "a picked file's name with a right-to-left override", file: "evil\u202Egpj.kzr",
    status: "kazootron: evil\\xE2\\x80\\xAEgpj.kzr:1: this is not a KAZOOTRON recording" },
  { name: "an address with an escape and a newline", address: "recordings/\u001B[31m\nx.kzr",
    status: "kazootron: recordings/\\x1B[31m\\x0Ax.kzr: cannot fetch the recording (HTTP 404)" },
];

for (const { name, file, address, status } of kForeignNames) {
  test(`${name} is shown escaped`, async () => {
    let game;
    if (address !== undefined) {
      ({ game } = await openWithRecordings(address, {}));
    } else {
      const folder = mkdtempSync(join(tmpdir(), "kazootron-name-"));
      writeFileSync(join(folder, file), "hello\n");
      game = await session.open();
      await Promise.all([game.page.waitForNavigation(),
                         (await game.page.$("#replay-file")).uploadFile(join(folder, file))]);
      await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
    }
    assert.ok((await game.state()).status.startsWith(status), (await game.state()).status);
    await game.page.close();
  });
}

// What the tab keeps of a picked recording over its reload, damaged: left out with a notice,
// and the page plays a game.
const kDamagedKept = [
  { name: "no name", kept: JSON.stringify({ bytes: "kazootron-recording 1" }) },
  { name: "a name that is no text", kept: JSON.stringify({ name: 7, bytes: "" }) },
  { name: "not JSON", kept: "{\"name\": \"duel.kzr\", \"by" },
  { name: "neither bytes nor where they are", kept: JSON.stringify({ name: "duel.kzr" }) },
  { name: "bytes that are no longer kept", kept: JSON.stringify({ name: "duel.kzr", stored: "0000-gone" }) },
];

for (const { name, kept } of kDamagedKept) {
  test(`a kept recording with ${name} is left out with a notice`, async () => {
    const game = await session.open();
    await game.page.evaluate((text) => sessionStorage.setItem("kazootron.pickedRecording", text), kept);
    await game.page.reload();
    await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
    const state = await game.state();
    assert.equal(state.status, "The recording picked before the reload could not be read back and is " +
                               "left out: pick it again to replay it.");
    assert.equal(state.failure, null);
    assert.equal(await game.page.evaluate(() => window.kazootron.replaying), null);
    await game.press("Enter");
    await game.waitForKeyWait(showsNamePrompt);
    assert.deepEqual(game.pageErrors, []);
    await game.page.close();
  });
}

test("a picked recording is replayed once; the reload after it plays a game", async () => {
  const folder = mkdtempSync(join(tmpdir(), "kazootron-picked-"));
  copyFileSync(goldenRecordingPath(), join(folder, "duel.kzr"));
  const game = await session.open();
  await Promise.all([game.page.waitForNavigation(),
                     (await game.page.$("#replay-file")).uploadFile(join(folder, "duel.kzr"))]);
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
  assert.equal(await game.page.evaluate(() => window.kazootron.replaying), "duel.kzr");
  await game.page.reload();
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
  assert.equal(await game.page.evaluate(() => window.kazootron.replaying), null);
  assert.match((await game.screen()).text[12], /Press any key or click to play/);
  await game.page.close();
});

// A recording far larger than a game's, as the reader takes it: the golden game with 20 MB of
// the blank lines an editor may leave at a file's end. The picker keeps it for its replay as
// ?replay= would fetch it, and it plays to its end.
test("a 20 MB picked recording replays to its end", async () => {
  const folder = mkdtempSync(join(tmpdir(), "kazootron-large-"));
  writeFileSync(join(folder, "large.kzr"), golden + "\n".repeat(20 * 1000 * 1000));
  const game = await session.open({ clockTimes: 64 });
  await Promise.all([game.page.waitForNavigation(),
                     (await game.page.$("#replay-file")).uploadFile(join(folder, "large.kzr"))]);
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
  assert.match((await game.state()).status, /^Replaying large\.kzr;/);
  await game.page.click("#sound");
  await game.page.evaluate(() => document.activeElement.blur());
  await game.press("Enter");
  const state = await waitForEnd(game);
  assert.equal(state.failure, null);
  assert.match(await game.page.evaluate(() => window.kazootron.replayEnded),
               /^End of the recording: \d+ keys in 0:59\.$/);
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});
