// A long test file runs as several CTest entries at once, each with a part of its cases, so
// that the slowest file does not set the pace of the whole suite. KAZOOTRON_TEST_PART says
// which part this run is ("2/3": the second of three); without it every case runs.
//
//   import { partOf } from "./support/parts.mjs";
//   const test = partOf(nodeTest);                        // cases dealt round the parts
//   const test = partOf(nodeTest, { firstAlone: true });  // the first, long case a part alone
import { test as nodeTest } from "node:test";

export function partNumbers(text = process.env.KAZOOTRON_TEST_PART ?? "1/1") {
  const match = /^([1-9][0-9]*)\/([1-9][0-9]*)$/.exec(text);
  if (!match || Number(match[1]) > Number(match[2])) {
    throw new Error(`KAZOOTRON_TEST_PART is "${text}"; it should be a part of a whole, such as "2/3"`);
  }
  return { part: Number(match[1]), parts: Number(match[2]) };
}

// The part a case belongs to, by its place among the file's cases (counted from 0).
export function partForCase(index, parts, firstAlone) {
  if (parts === 1) return 1;
  if (!firstAlone) return 1 + (index % parts);
  return index === 0 ? 1 : 2 + ((index - 1) % (parts - 1));
}

// node:test's test(), declaring only the cases of this run's part; the others are not there.
export function partOf(test = nodeTest, { firstAlone = false } = {}) {
  const { part, parts } = partNumbers();
  let index = 0;
  return (...args) => (partForCase(index++, parts, firstAlone) === part ? test(...args) : undefined);
}
