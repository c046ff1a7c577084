// A whole game in the browser, on a clock eight times as fast (the game keeps its pace on any
// clock): creation, every turn of the battle with whatever shows it brings, the end screen,
// and the next game's name prompt.
import { after, before, test } from "node:test";

import { kWholeGameClockTimes } from "./support/faster_clock.mjs";
import { requirePrerequisites, startSession } from "./support/game_page.mjs";
import { playAWholeGame } from "./support/whole_game.mjs";

await requirePrerequisites();
let session;
before(async () => { session = await startSession(); });
after(() => session.close());

test("a whole game plays through to the next title's name prompt", async () => {
  await playAWholeGame(await session.open({ clockTimes: kWholeGameClockTimes }));
});
