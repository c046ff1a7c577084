// Watching a replay in the page: the watching bar's buttons and scrubber act as the watching
// keys do, its line says where the replay stands, going back from the end lands on the key
// asked for, and the replay still ends on the terminal's last screen. What each key shows is
// checked screen by screen natively, on the test back end; here the page's side of it.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { accessibilityFaults } from "./support/axe.mjs";
import { differences, sessionForThisFile } from "./support/game_page.mjs";
import { goldenRecordingPath, goldenScreen, serveRecordings } from "./support/recordings.mjs";

const session = await sessionForThisFile();

const golden = readFileSync(goldenRecordingPath(), "utf8");
const first24 = (screen) => ({ text: screen.text.slice(0, 24), foreground: screen.foreground.slice(0, 24),
                               background: screen.background.slice(0, 24) });

async function stateMatching(game, pattern) {
  await game.page.waitForFunction((source) => new RegExp(source).test(window.kazootron.watchState ?? ""),
                                  {}, pattern.source);
  return game.page.evaluate(() => window.kazootron.watchState);
}

const button = (game, key) => game.page.click(`#watching button[data-key="${key}"]`);

// The golden game's replay on a clock the test can hold, ready, with its sound on and the
// keyboard the game's.
async function openTheGoldenReplay() {
  const game = await session.open({
    url: `${session.url}?replay=recordings/whole_game.kzr`,
    heldClock: true,
    prepare: (page) => serveRecordings(page, { "whole_game.kzr": golden }),
  });
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
  await game.page.click("#sound");
  await game.page.evaluate(() => document.activeElement.blur());
  return game;
}

test("the watching bar pauses, steps, goes back from the end and ends on the last screen",
     { timeout: 200000 }, async () => {
  // At the page's own pace: the pause must come while the replay is under way at speed 1, and a
  // minute of game leaves the test all the time its clicks take; the rest is played at the
  // replay's own speed of 16.
  const game = await openTheGoldenReplay();
  await game.press("Enter");
  // Under way, at a key of the game rather than on its title.
  await stateMatching(game, /^Speed 1, key [1-9]\d* of 92, \d+:\d\d$/);

  await button(game, " ");
  let line = await stateMatching(game, /^Paused, key \d+ of 92/);
  const key = Number(/key (\d+)/.exec(line)[1]);
  // The sound is held through the pause, as a hidden tab holds it.
  assert.equal(await game.page.evaluate(() => window.Module.page.sound.held), true);
  const framesPaused = await game.page.evaluate(() => window.kazootron.framesDrawn);
  await button(game, ".");
  await stateMatching(game, new RegExp(`^Paused, key ${key + 1} of 92`));
  assert.equal(await game.page.evaluate(() => window.kazootron.framesDrawn) - framesPaused, 1,
               "a step draws its key's screen once, and nothing on the way");
  await button(game, ",");
  await stateMatching(game, new RegExp(`^Paused, key ${key} of 92`));

  // On to the end, sixteen times as fast: the page's clock held by the test until the line
  // has said so, which a slow driver's look would otherwise come after the end.
  for (let press = 0; press < 4; ++press) await button(game, "+");
  await game.page.evaluate(() => window.kazootronTestClock.hold());
  await button(game, " ");
  await game.stepClockUntil(() => /^Speed 16, /.test(window.kazootron.watchState), "speed 16 on the line");
  assert.equal(await game.page.evaluate(() => window.Module.page.sound.held), false);
  await game.releaseClock();
  await game.page.waitForFunction(() => window.kazootron.ended);
  assert.match(await game.page.evaluate(() => window.kazootron.replayEnded), /^End of the recording: 92 keys in 0:59\.$/);
  const finalScreen = goldenScreen("whole_game_final_screen.txt");
  assert.deepEqual(differences(first24(await game.screen()), finalScreen), []);

  // Back from the end to key 10 with the scrubber, and on again to the end.
  const started = await game.page.evaluate(() => performance.now());
  await game.page.$eval("#scrubber", (scrubber) => {
    scrubber.value = "10";
    scrubber.dispatchEvent(new Event("change"));
  });
  await stateMatching(game, /^Paused, key 10 of 92/);
  const took = await game.page.evaluate((since) => performance.now() - since, started);
  console.log(`back from the end to key 10: ${took.toFixed(0)} ms, the page's wait for the key included`);
  assert.equal(await game.page.evaluate(() => window.kazootron.ended), false);
  await game.page.$eval("#scrubber", (scrubber) => {
    scrubber.value = "92";
    scrubber.dispatchEvent(new Event("change"));
  });
  await stateMatching(game, /^Paused, key 92 of 92/);
  await button(game, ".");
  await game.page.waitForFunction(() => window.kazootron.ended);
  assert.deepEqual(differences(first24(await game.screen()), finalScreen), []);
  await button(game, "q");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

// Up the ladder and down again, one stop a key, each stop read on the watching line: the page's
// clock is held by the test meanwhile, so the replay stands where it is however long the clicks
// take, and never reaches its end, where the line would say "End" for any speed.
test("+ goes up the speeds to 16 and no further, - down to 1/4 and no further", async () => {
  const game = await openTheGoldenReplay();
  await game.holdClockWhen(() => /^Speed 1, /.test(window.kazootron.watchState ?? ""));
  await game.press("Enter");
  await game.untilClockHeld("the replay under way at speed 1");
  // The page's clock moves on only as far as the game takes to show the key's speed.
  const speedAfter = async (key, expected) => {
    await button(game, key);
    const line = JSON.stringify(`Speed ${expected}, `);
    await game.stepClockUntil(`() => window.kazootron.watchState.startsWith(${line})`,
                              `speed ${expected} after ${key}`, 200);
  };
  for (const speed of ["2", "4", "8", "16"]) await speedAfter("+", speed);
  // At the top, + leaves it there: the - after it comes down one stop from 16.
  await button(game, "+");
  await speedAfter("-", "8");
  for (const speed of ["4", "2", "1", "1/2", "1/4"]) await speedAfter("-", speed);
  await button(game, "-");
  await speedAfter("+", "1/2");
  assert.equal(await game.page.evaluate(() => window.kazootron.ended), false, "the replay stood where it was");
  await game.releaseClock();
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

test("a game played, not replayed, shows no watching bar", async () => {
  const game = await session.open({ url: session.url });
  await game.page.waitForFunction(() => window.kazootron && window.kazootron.ready);
  await game.press("Enter");
  await game.page.waitForFunction(() => window.kazootron.waitingForKey);
  // The bar loads with the first replay: a game of one's own has none, or none shown.
  assert.equal(await game.page.evaluate(() => document.getElementById("watching")?.hidden ?? "none"), "none",
               "the watching bar was loaded for a game not replayed");
  await game.page.close();
});

// A paused replay waits for the watcher's next key and for nothing else: no timer of the page
// fires and no frame is asked for however long it stands, and a key still moves it on.
test("a paused replay wakes the page not once, and a key still moves it", async () => {
  const game = await openTheGoldenReplay();
  await game.press("Enter");
  await stateMatching(game, /^Speed 1, key [1-9]\d* of 92, /);
  await button(game, " ");
  const line = await stateMatching(game, /^Paused, key \d+ of 92/);
  const key = Number(/key (\d+)/.exec(line)[1]);
  await game.page.evaluate(() => window.kazootronTestClock.hold());
  // What the last moments before the pause left to settle (the screen's words) settles first.
  await game.stepClock(1000);
  const wakeUps = await game.page.evaluate(async () => {
    const clock = window.kazootronTestClock;
    const askFrame = window.requestAnimationFrame.bind(window);
    let framesAsked = 0;
    window.requestAnimationFrame = (callback) => {
      ++framesAsked;
      return askFrame(callback);
    };
    const firedBefore = clock.fired;
    await clock.step(10000);
    // A loop of frames would have asked for the next one by the second frame from here.
    await new Promise((done) => askFrame(() => askFrame(done)));
    window.requestAnimationFrame = askFrame;
    return { timers: clock.fired - firedBefore, frames: framesAsked, lately: clock.firedLately };
  });
  assert.deepEqual({ timers: wakeUps.timers, frames: wakeUps.frames }, { timers: 0, frames: 0 },
                   `ten seconds paused woke the page; the last timers fired: ${wakeUps.lately.join(" | ")}`);
  await game.releaseClock();
  await button(game, ".");
  await stateMatching(game, new RegExp(`^Paused, key ${key + 1} of 92`));
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});

// What a screen reader has of the bar, and a keyboard of its scrubber: Pause says it is pressed,
// the line is said on a pause, a new speed and a move, never as the replay plays on, and the
// scrubber names its key, keeps the keys that move it and goes as it is dragged.
test("the watching bar tells a screen reader how the replay stands, and the scrubber goes by keys and drags",
     { timeout: 60000 }, async () => {
  const game = await openTheGoldenReplay();
  await game.press("Enter");
  await stateMatching(game, /^Speed 1, key [1-9]\d* of 92, /);
  const line = await game.page.$eval("#watch-state", (element) => ({
    role: element.getAttribute("role"), said: element.querySelector(".unseen").textContent }));
  assert.equal(line.role, "status", "the state line is a polite live region");
  await game.page.evaluate(() => {
    const counts = { seen: 0, said: 0 };
    window.watchLineChanges = counts;
    const line = document.getElementById("watch-state");
    new MutationObserver(() => ++counts.seen).observe(line.querySelector("[aria-hidden]"), { childList: true });
    new MutationObserver(() => ++counts.said).observe(line.querySelector(".unseen"), { childList: true });
  });
  await game.page.waitForFunction(() => window.watchLineChanges.seen >= 5);
  assert.equal(await game.page.evaluate(() => window.watchLineChanges.said), 0,
               "five changes of the line as it played on were said");

  const places = () => game.page.evaluate(() => [...document.querySelectorAll("#watching > *")].map((part) => {
    const box = part.getBoundingClientRect();
    return `${part.id || part.textContent}: ${box.left},${box.top} ${box.width}x${box.height}`;
  }));
  const pressed = () => game.page.$eval('#watching button[data-key=" "]', (pause) => pause.getAttribute("aria-pressed"));
  const said = () => game.page.$eval("#watch-state .unseen", (element) => element.textContent);
  assert.equal(await pressed(), "false");
  const placesPlaying = (await places()).filter((place) => !place.startsWith("watch-state"));
  await button(game, " ");
  await game.page.waitForFunction(() => /^Paused, /.test(document.querySelector("#watch-state .unseen").textContent));
  assert.equal(await pressed(), "true", "Pause says it is pressed");
  assert.deepEqual((await places()).filter((place) => !place.startsWith("watch-state")), placesPlaying,
                   "the buttons and the scrubber stay where they were");
  const [, key, time] = /^Paused, key (\d+) of 92, (\d+:\d\d), speed 1$/.exec(await said()) ?? [];
  assert.ok(key, `the pause said with its key, time and speed: "${await said()}"`);
  assert.equal(await game.page.$eval("#scrubber", (scrubber) => scrubber.getAttribute("aria-valuetext")),
               `key ${key} of 92, ${time}`);
  await button(game, "+");
  await game.page.waitForFunction(() => /, speed 2$/.test(document.querySelector("#watch-state .unseen").textContent));
  assert.match(await game.page.$eval("#watch-state", (element) => element.textContent), /^Paused, .*, speed 2$/,
               "a new speed while paused is shown");

  // The scrubber keeps its keys: End goes to the last key, the left arrow one back, and the
  // keyboard stays with the scrubber.
  await game.page.$eval("#scrubber", (scrubber) => scrubber.focus());
  await game.press("End");
  await stateMatching(game, /^Paused, key 92 of 92, /);
  await game.press("ArrowLeft");
  await stateMatching(game, /^Paused, key 91 of 92, /);
  assert.equal(await game.page.evaluate(() => document.activeElement.id), "scrubber");
  assert.match(await said(), /^Paused, key 91 of 92, \d+:\d\d, speed 2$/);

  // Dragged: the keys it passes are gone to as it goes, without its letting go.
  await game.page.$eval("#scrubber", (scrubber) => {
    scrubber.value = "20";
    scrubber.dispatchEvent(new Event("input"));
  });
  await stateMatching(game, /^Paused, key 20 of 92, /);
  await game.page.$eval("#scrubber", (scrubber) => {
    for (const key of ["30", "35", "40"]) {
      scrubber.value = key;
      scrubber.dispatchEvent(new Event("input"));
    }
  });
  await stateMatching(game, /^Paused, key 40 of 92, /);
  assert.deepEqual(await accessibilityFaults(game.page), [], "axe with the watching bar shown");
  await button(game, "q");
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});
