// What the page plays sounds as the terminal plays it: the title's tune and single tones, sent
// through the page's own sound path (the game's renderer, the page's scheduling onto the audio
// clock) into an offline rendering in place of the device, against the terminal's synthesizer
// for the same tones. Each note at its pitch, in its place and for its length.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { expectedScreen, requirePrerequisites, startSession } from "./support/game_page.mjs";

await requirePrerequisites();
let session;
let game;
before(async () => {
  session = await startSession();
  game = await session.open();
});
after(() => session.close());

// A sample this far from zero is sound; a quiet stretch shorter than this is within one note
// (a square wave's edges cross zero in a sample or two).
const kSounding = 0.05;
const kLongestEdgeSeconds = 0.0015;
// Pitch: within 0.3 % of the terminal's (a semitone is 6 %). Places and lengths: a millisecond.
const kPitchShare = 0.003;
const kPlaceSeconds = 0.001;

// The notes a rendering holds: where each sounds from and to (seconds from the first note's
// start) and its pitch, from the rising zero crossings well inside it.
function notesIn({ samples, sampleRateHz }) {
  const notes = [];
  let start = -1;
  let lastSounding = -1;
  const close = () => {
    if (start >= 0) notes.push({ first: start, last: lastSounding });
  };
  const longestEdge = Math.round(kLongestEdgeSeconds * sampleRateHz);
  for (let index = 0; index < samples.length; ++index) {
    if (Math.abs(samples[index]) <= kSounding) continue;
    if (start < 0 || index - lastSounding > longestEdge) {
      close();
      start = index;
    }
    lastSounding = index;
  }
  close();
  const origin = notes.length > 0 ? notes[0].first : 0;
  const margin = Math.round(0.002 * sampleRateHz);
  return notes.map(({ first, last }) => {
    const crossings = [];
    for (let index = first + margin + 1; index < last - margin; ++index) {
      const before = samples[index - 1];
      const at = samples[index];
      if (before < 0 && at >= 0) crossings.push(index - 1 + before / (before - at));
    }
    const pitchHz = crossings.length > 1
      ? ((crossings.length - 1) * sampleRateHz) / (crossings.at(-1) - crossings[0]) : null;
    return { fromSeconds: (first - origin) / sampleRateHz, toSeconds: (last + 1 - origin) / sampleRateHz, pitchHz };
  });
}

const kCases = [
  { name: "the title's tune", reference: ["title"] },
  // Each a run of its own after a quiet stretch, placed anew on the audio clock.
  { name: "a low, a middle and a high tone, apart", reference: ["110:0:80", "1000:120:80", "4000:240:80"] },
];

for (const { name, reference } of kCases) {
  test(`${name} plays at the terminal's pitches, places and lengths`, async () => {
    const terminal = expectedScreen("sound", ...reference);
    const page = await game.page.evaluate((tones) => window.kazootron.renderTonesOffline(tones), terminal.tones);
    const expected = notesIn(terminal);
    const played = notesIn(page);
    const sounding = terminal.tones.filter(([frequencyHz]) => frequencyHz > 0).length;
    assert.equal(expected.length, sounding, "the terminal's notes are told apart");
    assert.equal(played.length, expected.length,
                 `notes played:\n${JSON.stringify(played)}\nthe terminal's:\n${JSON.stringify(expected)}`);
    const faults = [];
    const ms = (seconds) => `${(seconds * 1000).toFixed(2)} ms`;
    expected.forEach((note, index) => {
      const heard = played[index];
      const what = `note ${index + 1} (${terminal.tones.filter(([frequencyHz]) => frequencyHz > 0)[index][0]} Hz)`;
      if (Math.abs(heard.pitchHz / note.pitchHz - 1) > kPitchShare) {
        faults.push(`${what} sounds at ${heard.pitchHz.toFixed(2)} Hz, the terminal's at ${note.pitchHz.toFixed(2)} Hz`);
      }
      if (Math.abs(heard.fromSeconds - note.fromSeconds) > kPlaceSeconds) {
        faults.push(`${what} starts at ${ms(heard.fromSeconds)}, the terminal's at ${ms(note.fromSeconds)}`);
      }
      const length = heard.toSeconds - heard.fromSeconds;
      const expectedLength = note.toSeconds - note.fromSeconds;
      if (Math.abs(length - expectedLength) > kPlaceSeconds) {
        faults.push(`${what} lasts ${ms(length)}, the terminal's ${ms(expectedLength)}`);
      }
    });
    const tune = (notes) => notes.at(-1).toSeconds;
    if (Math.abs(tune(played) - tune(expected)) > kPlaceSeconds) {
      faults.push(`the whole lasts ${ms(tune(played))}, the terminal's ${ms(tune(expected))}`);
    }
    assert.deepEqual(faults, []);
  });
}
