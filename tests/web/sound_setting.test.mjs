// The sound as the player turns it on and off, and as a failing audio device leaves it: sound
// turned on while the tones play is heard at once, and nothing that goes wrong outside the game
// stops the game.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { watchBufferStartsScript, startsFromNowOn } from "./support/buffer_starts.mjs";
import { engineLacks } from "./support/engines.mjs";
import { requirePrerequisites, showsNamePrompt, startSession } from "./support/game_page.mjs";

await requirePrerequisites();
let session;
before(async () => { session = await startSession(); });
after(() => session.close());

const soundOff = (page) => page.evaluateOnNewDocument(() => localStorage.setItem("kazootron.sound", "off"));

test("sound turned on during the title's tune plays the rest of the tune", { skip: engineLacks("audioOutput") },
     async () => {
  const game = await session.open({
    prepare: async (page) => {
      await soundOff(page);
      await page.evaluateOnNewDocument(watchBufferStartsScript);
    },
  });
  await game.press("Enter");
  // The tune lasts 580 ms: the click comes in the frame that shows the title, however busy the
  // machine is. (The key before it has let the page make sound.)
  await game.page.evaluate(() => new Promise((clicked) => {
    const look = () => {
      if (!window.kazootron.screen().text[2].includes("K A Z O O T R O N")) return requestAnimationFrame(look);
      document.querySelector("#sound").click();
      return clicked();
    };
    look();
  }));
  // What is left of the tune is on its way to the output well before it ends.
  const playing = await game.page.waitForFunction(() => {
    const sound = window.Module.page.sound;
    return sound.context && sound.context.state === "running" && sound.sources.size > 0
      ? { waiting: window.kazootron.waitingForKey } : null;
  }, { timeout: 5000 });
  assert.equal((await playing.jsonValue()).waiting, false, "the tune was still playing");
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
  assert.ok(played.starts.slice(1).every((start) => start.offset === 0), "the later buffers are played whole");
  assert.equal(played.endFrame, played.runEndFrame, "the tune is played to its last sample");
  // Once the tune has played, the output rests while the game waits for the name.
  await game.page.waitForFunction(() => window.Module.page.sound.context.state === "suspended",
                                  { timeout: 3000 });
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
