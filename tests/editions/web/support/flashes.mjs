// What the flashing tests share: the browser's wish for less motion, a page with "reduce
// flashing" on however the engine lets a test get there, and the count of changes a second.
import assert from "node:assert/strict";

import { kEngine } from "./engines.mjs";

export const lessMotion = (page) => page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);

// A page with "reduce flashing" on: by the browser's wish for less motion where the engine can
// be given one, otherwise by the player's own click, which the next page does not inherit.
export async function openReducingFlashes(session, prepare, options = {}) {
  if (!kEngine.lacks.mediaFeatures) {
    return session.open({ ...options, prepare: async (page) => {
      await lessMotion(page);
      if (prepare) await prepare(page);
    } });
  }
  const game = await session.open({ ...options, prepare });
  await game.page.click("#flashing");
  assert.equal(await game.page.evaluate(() => window.kazootron.reducingFlashes), true, "the click turns reduce flashing on");
  await game.page.evaluate(() => localStorage.removeItem("kazootron.reduceFlashing"));
  return game;
}

// The most of the given times (in milliseconds) that fall in any one second.
export function mostChangesInASecond(times) {
  let most = 0;
  for (let i = 0; i < times.length; ++i) {
    let count = 0;
    for (let j = i; j < times.length && times[j] < times[i] + 1000; ++j) ++count;
    most = Math.max(most, count);
  }
  return most;
}
