// The page's status line shows text from outside the game as the terminal edition does: the
// same table of cases as the terminal's own test (tests/platform/base/printable_test.cpp), run here
// on the page's module in node, with no browser.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { printable } from "../../../editions/web/page/printable.js";

const kTable = join(import.meta.dirname, "../../platform/base/printable_cases.txt");

function sharedCases() {
  const lines = readFileSync(kTable, "utf8").split("\n").filter((line) => line !== "" && !line.startsWith("#"));
  const cases = [];
  for (let i = 0; i + 2 < lines.length; i += 3) {
    const bytes = Uint8Array.from(lines[i + 1].split(" "), (hex) => parseInt(hex, 16));
    cases.push({ name: lines[i], text: new TextDecoder("utf-8", { fatal: true }).decode(bytes), shown: lines[i + 2] });
  }
  return cases;
}

test("the status line shows each shared case as the terminal does", () => {
  const cases = sharedCases();
  assert.ok(cases.length >= 10, "the table of cases was not read");
  for (const { name, text, shown } of cases) assert.equal(printable(text), shown, name);
});
