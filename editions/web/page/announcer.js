// The screen's words for a player who cannot see the canvas: each line of text that appears
// (the message row, the prompts, the end screens) is said once through a polite live region
// when the screen has settled or the game waits for a key, and "Read the screen" lays the rows
// out as text to read at leisure, kept up with the screen. The pictures are left out, and
// numbers are said with the names they count for.
const kSettleMs = 200;
const kAnnouncementsKept = 8;
const kHistoryKept = 500;

// Block elements, shades and box drawing: the pictures, not the words.
const kPictureGlyphs = /[\u2500-\u259f]/g;
// A word with neither a letter nor a digit in it is a piece of a picture (a face, an arrow, a
// flower) or of a line drawn with marks, and says nothing.
const kWordful = /[\p{L}\p{N}]/u;
const kNumber = /^-?\d+$/;

// The stretches of a row that stand apart, with three blanks or more between them: a name and
// its opponent's, or the words of a text spelled out a letter at a time. Each with the columns
// it takes (from 0), so that a number can be matched with the name above it.
function stretchesOf(row) {
  const plain = row.replace(kPictureGlyphs, " ");
  return [...plain.matchAll(/\S+(?: {1,2}\S+)*/g)].map((match) => ({
    text: match[0], start: match.index, end: match.index + match[0].length,
  }));
}

// One letter at a time with a hyphen between, and two or more between words
// ("E-V-I-L---S-U-P-E-R"): the words. A hyphenated word ("Woo-hoo!") stays as it is.
function unhyphenated(word) {
  const pieces = word.split(/-{2,}/);
  if (word.length < 5 || !pieces.every((piece) => /^[^-](?:-[^-])+$/.test(piece))) return word;
  return pieces.map((piece) => piece.replace(/-/g, "")).join(" ");
}

// A stretch as words: spelled out a letter at a time ("Y  O  U") as the word, the pieces of
// pictures left out, and a phrase said over and over (a banner) said once.
function wordsOfStretch(text) {
  if (/^\S(?: {1,2}\S)+$/.test(text)) return kWordful.test(text) ? text.replace(/ /g, "") : "";
  const words = text.split(/\s+/).map(unhyphenated).filter((word) => kWordful.test(word));
  return words.join(" ").replace(/(\p{L}.*?)(?: \1){2,}(?= |$)/gu, "$1");
}

const hitPoints = (number) => `${number} hit ${Math.abs(number) === 1 ? "point" : "points"}`;

// A row of numbers alone, each standing under a name on the row above (as the fighters' hit
// points stand under their names): each number said with the name it counts for.
function countsUnderNames(stretches, above) {
  if (stretches.length === 0 || !stretches.every(({ text }) => kNumber.test(text))) return null;
  const names = stretchesOf(above).filter(({ text }) => !kNumber.test(text));
  // A number is written after the place of its sign, which lines up with its name.
  return stretches.map(({ text, start, end }) => {
    const owner = names.find((name) => name.start <= end && start - 1 <= name.end);
    const ownerWords = owner ? wordsOfStretch(owner.text) : "";
    return ownerWords ? `${ownerWords} has ${hitPoints(Number(text))}` : text;
  }).join(", ");
}

// A row as words, given the row above it: the pictures' glyphs gone, the blanks closed up,
// stretches that stand apart said apart.
export function wordsOf(row, above = "") {
  const stretches = stretchesOf(row);
  const counts = countsUnderNames(stretches, above);
  if (counts !== null) return counts;
  let said = "";
  let spelledBefore = false;
  for (const { text } of stretches) {
    const words = wordsOfStretch(text);
    if (words === "") continue;
    const spelled = /^\S(?: {1,2}\S)+$/.test(text);
    // Spelled words stand apart on the screen but make one line; names apart are said apart.
    if (said !== "") said += spelled && spelledBefore || /[.,;:!?]$/.test(said) ? " " : ", ";
    said += words;
    spelledBefore = spelled;
  }
  return said;
}

// Every row of the screen as words.
export function screenWords(rows) {
  return rows.map((row, index) => wordsOf(row, index > 0 ? rows[index - 1] : ""));
}

function hiddenFromSight(element) {
  Object.assign(element.style, {
    position: "absolute", width: "1px", height: "1px", margin: "-1px", padding: "0",
    overflow: "hidden", clip: "rect(0 0 0 0)", whiteSpace: "nowrap", border: "0",
  });
}

export class Announcer {
  // `screen()` gives what the screen shows now (text rows and cursor); the live region and the
  // screen's text go at the end of `container`.
  constructor(screen, container) {
    this.screen = screen;
    this.said = [];  // what was said of each row, once anything was
    this.lastCaretRow = null;
    this.timer = null;
    this.lastSeen = null;
    // Everything said, for tools and tests; the live region keeps only the last few.
    this.history = [];

    this.live = document.createElement("div");
    this.live.id = "announcements";
    this.live.setAttribute("aria-live", "polite");
    this.live.setAttribute("aria-atomic", "false");
    this.live.setAttribute("aria-relevant", "additions");
    hiddenFromSight(this.live);
    container.append(this.live);

    // The screen's text for the reader's view, laid out once asked for (reader-view.js).
    this.rowsText = document.createElement("div");
    this.rowsText.id = "screen-text";
    this.rowsText.setAttribute("role", "region");
    this.rowsText.setAttribute("aria-label", "The screen's text");
    this.rowsText.tabIndex = -1;
    hiddenFromSight(this.rowsText);
    container.append(this.rowsText);
    this.reader = null;
  }

  // The screen changed; what it says is told once it has stood still a moment.
  drawn() {
    if (this.timer !== null) return;
    this.timer = setTimeout(() => this.settle(), kSettleMs);
  }

  settle() {
    this.timer = null;
    const text = this.screen().text.join("\n");
    if (text !== this.lastSeen) {
      // Still moving: look again.
      this.lastSeen = text;
      this.drawn();
      return;
    }
    this.announceChanges();
  }

  // The game waits for a key: what it shows is final for now.
  keyWait() {
    clearTimeout(this.timer);
    this.timer = null;
    this.announceChanges();
  }

  announceChanges() {
    const { text, cursor } = this.screen();
    this.lastSeen = text.join("\n");
    const rows = screenWords(text);
    // The line being typed on is said when its prompt appears, not again with every letter.
    const caretRow = cursor.visible ? cursor.row : null;
    const lines = [];
    for (let row = 0; row < rows.length; ++row) {
      const words = rows[row];
      if (words === (this.said[row] ?? "")) continue;
      this.said[row] = words;
      const typingOn = caretRow === row + 1 && this.lastCaretRow === caretRow;
      if (words !== "" && !typingOn && !lines.includes(words)) lines.push(words);
    }
    this.lastCaretRow = caretRow;
    if (lines.length > 0) {
      this.say(lines.map((line) => (/[.!?:]$/.test(line) ? line : `${line}.`)).join(" "));
    }
    this.reader?.then((reader) => reader?.showRows(rows));
  }

  // Something of the page's own, beside the game's screen.
  say(message) {
    const line = document.createElement("p");
    line.textContent = message;
    this.live.append(line);
    this.history.push(message);
    if (this.history.length > kHistoryKept) this.history.shift();
    while (this.live.childElementCount > kAnnouncementsKept) this.live.firstElementChild.remove();
  }

  // Lays out the rows that say something as text, one line each with its row number, and moves
  // to them (reader-view.js, loaded the first time). A view that cannot load says so.
  readScreen() {
    this.reader ??= import("./reader-view.js").then(({ ReaderView }) => new ReaderView(this.rowsText), (error) => {
      this.reader = null;
      this.say(`The screen's text could not be laid out (${error.message}).`);
      return null;
    });
    return this.reader.then((reader) => reader?.open(screenWords(this.screen().text)));
  }
}
