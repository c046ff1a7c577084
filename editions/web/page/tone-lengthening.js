// A tone started earlier than its place without moving its end: the first tone of a run, which
// the page's sound (sound.js) starts as soon as the output can play it.
// The samples of a run's first tone with about `frames` more of it, put in where the square
// wave is steady (between its first edge's ringing and its last edge's) as copies of a stretch
// of whole periods, so that it starts that much earlier and ends where it did; null if the tone
// is too short to find its period in. It may come out longer than asked by as much as the quiet
// before the tone's first edge, which the output then skips as a run that starts in the past.
export function lengthenedAtStart(samples, frames) {
  const kRing = 32;  // a band-limited edge's ringing, with a margin
  const kLongestStretch = 240;  // 5 ms: how far the tone may still start after the moment asked
  const quietBelow = 1e-3;
  let onset = 0;
  while (onset < samples.length && Math.abs(samples[onset]) < quietBelow) ++onset;
  let end = samples.length;
  while (end > onset && Math.abs(samples[end - 1]) < quietBelow) --end;
  const steadyFrom = onset + kRing;
  const steadyTo = end - kRing;
  // Rising zero crossings, to the fraction of a sample.
  const crossings = [];
  for (let index = steadyFrom + 1; index < steadyTo; ++index) {
    const before = samples[index - 1];
    const at = samples[index];
    if (before < 0 && at >= 0) crossings.push(index - 1 + before / (before - at));
  }
  if (crossings.length < 3) return null;
  const period = (crossings.at(-1) - crossings[0]) / (crossings.length - 1);
  // The copies are put in halfway up a high half-period, where the wave is flat and the
  // stretch's fraction of a sample short of whole periods is least heard; of the stretches of
  // whole periods that fit, the one nearest a whole number of samples.
  const at = Math.round(crossings.at(-1) - period + period / 4);
  const room = at - steadyFrom;
  const miss = (periods) => Math.abs(periods * period - Math.round(periods * period));
  let periods = 0;
  for (let count = 1; count * period <= room && (count === 1 || count * period <= kLongestStretch); ++count) {
    if (periods === 0 || miss(count) < miss(periods)) periods = count;
  }
  if (periods === 0) return null;
  const stretch = Math.round(periods * period);
  const quiet = Math.max(0, onset - kRing);
  const copies = Math.floor((frames + quiet) / stretch);
  if (copies < 1) return null;
  const inserted = copies * stretch;
  const lengthened = new Float32Array(samples.length + inserted);
  lengthened.set(samples.subarray(0, at), 0);
  for (let copy = 0; copy < copies; ++copy) lengthened.set(samples.subarray(at - stretch, at), at + copy * stretch);
  lengthened.set(samples.subarray(at), at + inserted);
  return lengthened;
}
