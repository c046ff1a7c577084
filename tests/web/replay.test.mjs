// Recordings in the page: the golden game, recorded in a terminal, replayed on a faster clock to
// the terminal edition's final screen cell for cell; files the reader refuses, and a replay
// that goes another way, each with its one line under the screen, the terminal's own;
// addresses the page does not fetch from.
import assert from "node:assert/strict";
import { copyFileSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test as nodeTest } from "node:test";

import { differences, requirePrerequisites, startSession } from "./support/game_page.mjs";
import { goldenRecordingPath, goldenScreen, replayedOnTheTestBackEnd,
         serveRecordings } from "./support/recordings.mjs";
import { fasterClockScript } from "./support/faster_clock.mjs";
import { partOf } from "./support/parts.mjs";

await requirePrerequisites();
// Run in parts, each a CTest entry of its own (see tests/web/CMakeLists.txt).
const test = partOf(nodeTest, { firstAlone: true });
let session;
before(async () => { session = await startSession(); });
after(() => session.close());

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
  // Far larger than any game, read whole before the reader judges it: too large for the tab's
  // session storage, so only by its address.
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

test("a picked file too large to keep for its replay says so and leaves the page as it was",
     async () => {
  const folder = mkdtempSync(join(tmpdir(), "kazootron-large-"));
  writeFileSync(join(folder, "large.kzr"), golden + "time 08:56:27.38\n".repeat(1024 * 1024));
  const game = await session.open();
  await (await game.page.$("#replay-file")).uploadFile(join(folder, "large.kzr"));
  await game.page.waitForFunction(
    () => document.getElementById("status").textContent.includes("large.kzr"));
  assert.match((await game.state()).status,
               /^kazootron: large\.kzr: cannot keep the recording for its replay \(.+\)$/);
  assert.equal(await game.page.evaluate(() => window.kazootron.ready), true, "not reloaded");
  assert.match((await game.screen()).text[12], /Press any key or click to play/);
  await game.page.close();
});
