// A hidden tab holds the game as Ctrl-Z does in a terminal: its clock stands still, the title's
// tune stops where it is, and on return the game goes on from there, its tones still on time.
import assert from "node:assert/strict";
import { test } from "node:test";

import { watchBufferStartsScript, startsFromNowOn } from "./support/buffer_starts.mjs";
import { kEngine, showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";

const session = await sessionForThisFile();

// How long the tab is hidden, on the page's clock.
const kHiddenMs = 1500;
// The title's tune, "Mf o2 l16 t200 c o3 c o2 b g a b o3 c p8 o1c": eight sixteenths of 30
// sub-ticks at 200 a minute, each sounding for 26 and silent for 3, and an eighth's pause of 60.
const kTuneMs = (8 * 29 + 60) * 2.5;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Where on the output each buffer starts, from how far into it, and whether the tab had come
// back from hiding by then.
const watchBufferStarts = async (page) => {
  await page.evaluateOnNewDocument(watchBufferStartsScript);
  await page.evaluateOnNewDocument(() => {
    let hidden = false;
    let back = false;
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") hidden = true;
      else if (hidden) back = true;
    });
    window.bufferStartNote = () => ({ back });
  });
};

test("a hidden tab holds the game and it resumes where it was", async () => {
  // The page's clock is the test's: it stands still from the moment the title is drawn until
  // the tab is hidden, however long the browser takes to switch tabs, and every time the test
  // reads is on it.
  const game = await session.open({ heldClock: true, prepare: watchBufferStarts });
  const readings = () => game.page.evaluate(() => ({
    clock: window.kazootron.gameClockMs(),
    real: performance.now(),
    // From the start key the title is drawn and its tune played; the name prompt's key wait
    // comes as the tune ends.
    started: window.kazootron.startedClockMs,
    keyWait: window.kazootron.keyWaitClockMs,
    disclaimer: window.kazootron.screen().text[6].trim(),
    starts: window.bufferStarts,
  }));
  await game.holdClockWhen(() => window.kazootron.screen().text[2].includes("K A Z O O T R O N"));
  await game.press("Enter");
  await game.untilClockHeld("the title");
  // The title drawn, its tune begun, on the game's clock.
  const title = await readings();
  const otherTab = await session.browser.newPage();
  await otherTab.bringToFront();
  assert.equal(await game.page.evaluate(() => document.visibilityState), "hidden");
  await game.releaseClock();
  const hiddenAt = await readings();
  // Hidden until the page's clock has gone on so long: a hidden tab's timers come only now and
  // then, and the clock never passes one that has not fired, so that takes longer on the real
  // clock in some engines.
  let stillHidden = hiddenAt;
  for (let look = 0; stillHidden.real < hiddenAt.real + kHiddenMs; ++look) {
    assert.ok(look < 200, `the hidden page's clock went on only ${stillHidden.real - hiddenAt.real} ms in 20 s`);
    await pause(100);
    stillHidden = await readings();
  }
  const heldFor = stillHidden.real - hiddenAt.real;
  assert.equal(stillHidden.clock, hiddenAt.clock, "the game's clock stands still while hidden");
  assert.ok(!stillHidden.disclaimer.includes("harmed"), "the tune has not finished while hidden");

  // Back, the page's clock is held again until the output has woken from its rest, however
  // long the browser takes to wake it, so that the rest of the tune has an output to go to.
  await game.holdClockWhen(() => document.visibilityState === "visible");
  await game.page.bringToFront();
  await game.untilClockHeld("the tab's return");
  if (!kEngine.lacks.audioOutput) {
    await game.page.waitForFunction(() => window.Module.page.sound.context?.state === "running");
  }
  await game.releaseClock();
  await game.waitForKeyWait(showsNamePrompt);
  const prompt = await readings();
  // On the game's clock the title took its whole tune from the start key, and from the title on
  // no more than the tune, never the hold nor a timer the browser brought late. (Before the
  // title the page may still have been loading the game, for as long as the browser takes.)
  const fromStart = prompt.keyWait - prompt.started;
  const fromTitle = prompt.keyWait - title.clock;
  assert.ok(fromStart >= kTuneMs && fromTitle <= kTuneMs + heldFor / 2,
            `the tune took its own length on the game's clock (${fromTitle} ms from the title, ${fromStart} ms ` +
            `from the start key, for ${kTuneMs} ms, the tab hidden for ${heldFor} ms of the page's)`);
  // The tune goes on from where it stood, none of what had played again. (Whether a busy machine brought a buffer late is
  // the benchmark's.)
  if (!kEngine.lacks.audioOutput) {
    const afterReturn = prompt.starts.filter((start) => start.back);
    assert.ok(afterReturn.length > 0, `the tune went on after the hold (buffers started: ${JSON.stringify(prompt.starts)})`);
    // Placed again from where the game's clock stood: the buffer then under way from its part
    // still to come (or, inside the output's lead, from its start, still to come), never from a
    // moment already gone on the output.
    assert.ok(startsFromNowOn(afterReturn[0]),
              `the buffer under way goes on from where it stood (${JSON.stringify(afterReturn[0])})`);
  }
  await otherTab.close();
});
