// Text from outside the game (a file's name, a web address, a message that quotes one) as the
// status line shows it: every character a terminal or a browser's layout would take for a control
// shown as its UTF-8 bytes, \xNN each, as the terminal edition shows such text
// (platform/base/printable.cpp): the C0 controls and DEL, the C1 controls, and the marks that
// turn the direction of the text after them (U+202E would show a name's end backwards). Both are
// checked against one table of cases (tests/platform/base/printable_cases.txt).

const kDirectionMarks = new Set([0x061c, 0x200e, 0x200f, 0x202a, 0x202b, 0x202c, 0x202d, 0x202e,
                                 0x2066, 0x2067, 0x2068, 0x2069]);

function isControl(codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f) || kDirectionMarks.has(codePoint);
}

const encoder = new TextEncoder();

export function printable(text) {
  let shown = "";
  for (const character of String(text)) {
    if (!isControl(character.codePointAt(0))) {
      shown += character;
      continue;
    }
    for (const byte of encoder.encode(character)) {
      shown += `\\x${byte.toString(16).toUpperCase().padStart(2, "0")}`;
    }
  }
  return shown;
}
