// The sound as the player turns it on and off, and as a failing audio device leaves it: sound
// turned on while the tones play is heard at once, and nothing that goes wrong outside the game
// stops the game.
import assert from "node:assert/strict";
import { test } from "node:test";

import { watchBufferStartsScript, startsFromNowOn } from "./support/buffer_starts.mjs";
import { engineLacks } from "./support/engines.mjs";
import { fasterClockScript } from "./support/faster_clock.mjs";
import { showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";
// The page's own rule, from its sources: the release bundles it under a name of its own.
import { kRestAfterIdleMs } from "../../../editions/web/page/audio-output.js";

const session = await sessionForThisFile();

const soundOff = (page) => page.evaluateOnNewDocument(() => localStorage.setItem("kazootron.sound", "off"));

test("sound turned on during the title's tune plays the rest of the tune", { skip: engineLacks("audioOutput") },
     async () => {
  const game = await session.open({
    heldClock: true,
    prepare: async (page) => {
      await soundOff(page);
      await page.evaluateOnNewDocument(watchBufferStartsScript);
    },
  });
  // The page's clock stands still from the moment the title is drawn, its tune all to come,
  // until the output runs: the sound is turned on during the tune however long the browser
  // takes to wake its output. (The key before it has let the page make sound.)
  await game.holdClockWhen(() => window.kazootron.screen().text[2].includes("K A Z O O T R O N"));
  await game.press("Enter");
  await game.untilClockHeld("the title");
  await game.page.evaluate(() => document.querySelector("#sound").click());
  // What is left of the tune is on its way to the output before it goes on.
  const playing = await game.page.waitForFunction(() => {
    const sound = window.Module.page.sound;
    return sound.context && sound.context.state === "running" && sound.sources.size > 0
      ? { waiting: window.kazootron.waitingForKey } : null;
  });
  assert.equal((await playing.jsonValue()).waiting, false, "the tune was still playing");
  await game.releaseClock();
  await game.waitForKeyWait(showsNamePrompt);
  // The rest of the tune from where it stood: the buffer under way at the click from the part
  // still to come (or, inside the output's lead, from its start, still to come), never from a
  // moment gone on the output, and every buffer after it on to the tune's last sample. (Whether a busy machine brought a buffer late is the benchmark's.)
  const played = await game.page.evaluate(() => {
    const sound = window.Module.page.sound;
    const run = sound.live;
    const last = run.buffers.at(-1);
    return { starts: window.bufferStarts, endFrame: Math.round(sound.lastEndTime * 48000),
             runEndFrame: run.anchor + last.first + last.samples.length };
  });
  assert.ok(played.starts.length > 1, `${played.starts.length} buffers played`);
  assert.ok(startsFromNowOn(played.starts[0]),
            `the first buffer is played from the click on, not from a moment gone (${JSON.stringify(played.starts[0])})`);
  // A later buffer is played whole, or, where a busy machine let the output's clock pass its
  // start before the page placed it, from the moment the page read on that clock: never cut
  // while it was still to come.
  const cut = played.starts.slice(1).filter((start) => start.offset !== 0 &&
    !(startsFromNowOn(start) && start.when <= start.now + 1 / 48000 + 1e-9));
  assert.deepEqual(cut, [], `the later buffers are played whole or from the output's now (of ${played.starts.length}, these not)`);
  assert.equal(played.endFrame, played.runEndFrame, "the tune is played to its last sample");
  // Once the tune has played, the output keeps running while the game waits for the name, for
  // the tone of the next key.
  assert.equal(await game.page.evaluate(() => window.Module.page.sound.context.state), "running");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

// The ways an audio output refuses, each of which the game plays through, silent.
const kFailingOutputs = [
  { name: "an output that will not resume", failing: ["resume"] },
  { name: "an output that will neither resume nor rest", failing: ["resume", "suspend"] },
];

for (const { name, failing } of kFailingOutputs) {
  test(`the game plays on through ${name} and a stray failed promise`, async () => {
    const game = await session.open({
      prepare: (page) => page.evaluateOnNewDocument((methods) => {
        for (const method of methods) {
          AudioContext.prototype[method] = () => Promise.reject(new Error("the device is gone"));
        }
      }, failing),
    });
    await game.press("Enter");
    await game.waitForKeyWait(showsNamePrompt);
    await game.page.evaluate(() => { Promise.reject(new Error("a task of the page's failed")); });
    await game.typeLine("Bob");
    await game.typeLine("green");
    const screen = await game.waitForKeyWait((shown) => shown.text[19].includes(" has "));
    assert.match(screen.text[19], /Bob/);
    const state = await game.state();
    assert.equal(state.failure, null);
    assert.equal(state.ended, false);
    assert.match(state.status, /^No sound: the device is gone$/);
    await game.page.close();
  });
}

// The page's clock runs this many times as fast, so that minutes without a key go by in seconds.
const kIdleClockTimes = 100;

// Each time the page asks the output to run or rest, on the page's clock, and the last key's
// moment as it comes (before the page's own listener sees it).
const watchOutputCalls = () => {
  window.outputCalls = [];
  for (const name of ["resume", "suspend"]) {
    const real = AudioContext.prototype[name];
    AudioContext.prototype[name] = function (...args) {
      window.outputCalls.push({ name, at: performance.now() });
      return real.apply(this, args);
    };
  }
  window.addEventListener("keydown", () => { window.lastKeyDownAt = performance.now(); }, true);
};

test("the output runs while keys come and rests when the tab is hidden, the sound is off or the player has gone",
     { skip: engineLacks("audioOutput") }, async () => {
  const game = await session.open({ prepare: (page) => page.evaluateOnNewDocument(watchOutputCalls) });
  const page = game.page;
  const idleMs = kRestAfterIdleMs;
  const calls = (since) => page.evaluate((from) => window.outputCalls.filter((call) => call.at >= from), since);
  const now = () => page.evaluate(() => performance.now());
  // Until the page's clock has come this far.
  const until = (ms) => page.waitForFunction((at) => performance.now() >= at, { timeout: 20000 }, ms);
  const waitForCall = (name, since) => page.waitForFunction(
    (wanted, from) => window.outputCalls.find((call) => call.name === wanted && call.at >= from),
    { timeout: 20000 }, name, since).then((handle) => handle.jsonValue(), async (error) => {
    const output = await page.evaluate(() => {
      const sound = window.Module.page.sound;
      return { state: sound.context.state, outputAt: sound.context.currentTime, lastEnd: sound.lastEndTime,
               restDueAt: sound.restDueAt, now: performance.now() };
    });
    throw new Error(`no ${name} from ${since} on: ${error.message.split("\n")[0]}; asked: ${JSON.stringify(await calls(0))}; ` +
                    `the output: ${JSON.stringify(output)}`);
  });
  const restDue = () => page.evaluate(() => window.Module.page.sound.restDueAt);
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  // The page's clock a hundred times as fast only from the name prompt on: the title's tune is
  // placed on the output at its own pace, not a hundred times as far from its start as the
  // browser took to show the title, which the output would play out for as long.
  await page.evaluate(fasterClockScript(kIdleClockTimes).replace(/;\s*$/, ""));

  // Keys each half the idle time apart: the output never rests between them, and each key
  // puts the rest off to the idle time after it.
  const keysFrom = await now();
  for (const letter of ["KeyB", "KeyO", "KeyB"]) {
    await until((await now()) + idleMs / 2);
    await game.press(letter);
    const [keyAt, due] = await page.evaluate(() => [window.lastKeyDownAt, window.Module.page.sound.restDueAt]);
    assert.ok(due >= keyAt + idleMs && due < keyAt + idleMs + idleMs / 100,
              `the rest is due ${due - keyAt} ms after the key, not ${idleMs}`);
  }
  assert.deepEqual((await calls(keysFrom)).filter((call) => call.name === "suspend"), [],
                   "the output rested while the keys came");

  // The idle time after the last key, and it rests; the next key wakes it before the game
  // has its tone.
  const lastKeyAt = await page.evaluate(() => window.lastKeyDownAt);
  const rested = await waitForCall("suspend", lastKeyAt);
  assert.ok(rested.at >= lastKeyAt + idleMs, `rested ${rested.at - lastKeyAt} ms after the last key, before ${idleMs}`);
  assert.equal(await restDue(), null);
  await game.press("Backspace");
  await waitForCall("resume", rested.at);
  assert.ok((await restDue()) !== null, "a rest is due again after the key");

  // Hidden, it rests at once and stays at rest; back, it runs again before any key.
  const hiddenAt = await now();
  const otherTab = await session.browser.newPage();
  await otherTab.bringToFront();
  await waitForCall("suspend", hiddenAt);
  assert.equal(await restDue(), null, "no rest is due for an output already at rest");
  await page.bringToFront();
  await waitForCall("resume", hiddenAt);
  await otherTab.close();

  // Sound off rests it, and keys do not wake it; sound on does.
  const offAt = await now();
  await page.click("#sound");
  await waitForCall("suspend", offAt);
  const offKeyAt = await now();
  await game.press("KeyB");
  assert.deepEqual((await calls(offKeyAt)).filter((call) => call.name === "resume"), [],
                   "a key woke the output with the sound off");
  assert.equal(await restDue(), null);
  await page.click("#sound");
  await waitForCall("resume", offKeyAt);
  assert.deepEqual(game.pageErrors, []);
  await page.close();
});
