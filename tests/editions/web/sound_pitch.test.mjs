// What the page plays sounds as the terminal plays it: the title's tune and single tones, sent
// through the page's own sound path (the game's renderer, the page's scheduling onto the audio
// clock) into an offline rendering in place of the device, against the terminal's synthesizer
// for the same tones. Each note at its pitch, in its place and for its length.
import assert from "node:assert/strict";
import { test } from "node:test";

import { expectedScreen, sessionForThisFile } from "./support/game_page.mjs";
// The page's own code, from its sources: the release bundles it under a name of its own.
import { lengthenedAtStart } from "../../../editions/web/page/tone-lengthening.js";

let game;
await sessionForThisFile({}, async (started) => {
  game = await started.open();
});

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

// A run's first tone, when the output is running, starts as soon as the output can play it:
// whole periods of its own are put in at its front, so that its end stays at its place. What
// comes out is the same tone, longer: the same pitch, every period whole, its end untouched.
const kEarlyStarts = [
  { frequencyHz: 110, earlierFrames: 960 },
  { frequencyHz: 440, earlierFrames: 960 },
  { frequencyHz: 1000, earlierFrames: 3840 },
  { frequencyHz: 4186, earlierFrames: 960 },
];

test("a tone started early is the same tone, longer, ending where it did", async () => {
  const faults = [];
  for (const { frequencyHz, earlierFrames } of kEarlyStarts) {
    // A 100 ms tone, as the game renders it.
    // From 2 ms before the first edge, as a run's first tone comes; lengthened by the page's own
    // code (which the release bundles, so it is taken from the page's sources).
    const original = await game.page.evaluate(async (hz) => {
      const rendered = await window.kazootron.renderToneOffline(hz, 40);
      return Array.from(rendered.samples.slice(rendered.samples.findIndex((sample) => sample !== 0) - 96));
    }, frequencyHz);
    const longer = lengthenedAtStart(Float32Array.from(original), earlierFrames);
    const lengthened = longer && Array.from(longer);
    const what = `${frequencyHz} Hz, ${earlierFrames} frames earlier`;
    if (!lengthened) {
      faults.push(`${what}: not lengthened`);
      continue;
    }
    const inserted = lengthened.length - original.length;
    // No later than a stretch of whole periods short of the moment asked (5 ms, or one period
    // of a low tone), no earlier than the quiet before the tone's first edge allows.
    const periodFrames = 48000 / frequencyHz;
    if (inserted <= earlierFrames - Math.max(240, periodFrames) - 1 || inserted > earlierFrames + 96) {
      faults.push(`${what}: ${inserted} frames put in`);
    }
    // The tone as it was, with one block put in: the same up to it and the same after it.
    let same = 0;
    while (same < original.length && lengthened[same] === original[same]) ++same;
    let sameAtEnd = 0;
    while (sameAtEnd < original.length && lengthened.at(-1 - sameAtEnd) === original.at(-1 - sameAtEnd)) ++sameAtEnd;
    if (same + sameAtEnd < original.length) {
      faults.push(`${what}: changed beyond the block put in (${same} same from the start, ${sameAtEnd} from the end)`);
    }
    const [before] = notesIn({ samples: original, sampleRateHz: 48000 });
    const notes = notesIn({ samples: lengthened, sampleRateHz: 48000 });
    if (notes.length !== 1) {
      faults.push(`${what}: ${notes.length} notes`);
      continue;
    }
    if (Math.abs(notes[0].pitchHz / before.pitchHz - 1) > kPitchShare) {
      faults.push(`${what}: sounds at ${notes[0].pitchHz.toFixed(2)} Hz, the tone at ${before.pitchHz.toFixed(2)} Hz`);
    }
    const lengthMs = (notes[0].toSeconds - notes[0].fromSeconds) * 1000;
    const expectedMs = (before.toSeconds - before.fromSeconds + inserted / 48000) * 1000;
    if (Math.abs(lengthMs - expectedMs) > kPlaceSeconds * 1000) {
      faults.push(`${what}: lasts ${lengthMs.toFixed(2)} ms, not ${expectedMs.toFixed(2)} ms`);
    }
    // Every period whole where the copies join: each rising zero crossing a period from the
    // last, to within the sample that counting in whole samples takes and the half a sample by
    // which copies of whole periods may miss. The tone's last period, cut where it ends, is not
    // one.
    const crossings = [];
    let low = false;
    let toneEnd = lengthened.length;
    while (toneEnd > 0 && Math.abs(lengthened[toneEnd - 1]) < 0.1) --toneEnd;
    for (let index = 0; index < toneEnd - 2 * periodFrames; ++index) {
      if (lengthened[index] < -0.01) low = true;
      if (low && lengthened[index] > 0.01) {
        crossings.push(index);
        low = false;
      }
    }
    const uneven = crossings.slice(1).map((at, index) => at - crossings[index])
      .filter((gap) => Math.abs(gap - periodFrames) > 1.5);
    if (uneven.length > 0) faults.push(`${what}: periods of ${uneven.join(", ")} frames, not ${periodFrames.toFixed(2)}`);
  }
  assert.deepEqual(faults, []);
});
