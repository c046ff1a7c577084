// The screen's words for a player who cannot see the canvas: each line of text that appears
// (the message row, the prompts, the end screens) is said once through a polite live region
// when the screen has settled or the game waits for a key, and "Read the screen" lays the 25
// rows out as text to read at leisure. The pictures' blocks and frames are left out.
const kSettleMs = 200;
const kAnnouncementsKept = 8;
const kHistoryKept = 500;

// Block elements, shades and box drawing: the pictures, not the words.
const kPictureGlyphs = /[\u2500-\u259f]/g;

// A row as words: the pictures' glyphs gone, the blanks closed up, and text spelled out a
// letter at a time ("Y  O  U     W  I  N") said as words.
export function wordsOf(row) {
  const plain = row.replace(kPictureGlyphs, " ").trim();
  if (!/[\p{L}\p{N}]/u.test(plain)) return "";
  const parts = plain.split(/\s{3,}/);
  const spelled = parts.every((part) => /^\S(\s{1,2}\S)+$/.test(part));
  if (spelled && parts.some((part) => part.length > 1)) {
    return parts.map((part) => part.replace(/\s+/g, "")).join(" ");
  }
  // A phrase said over and over across the row (a banner) is said once.
  return plain.replace(/\s+/g, " ").replace(/(\p{L}.*?)(?: \1){2,}(?= |$)/gu, "$1");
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

    this.rowsText = document.createElement("div");
    this.rowsText.id = "screen-text";
    this.rowsText.setAttribute("role", "region");
    this.rowsText.setAttribute("aria-label", "The screen's text");
    this.rowsText.tabIndex = -1;
    hiddenFromSight(this.rowsText);
    container.append(this.rowsText);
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
    // The line being typed on is said when its prompt appears, not again with every letter.
    const caretRow = cursor.visible ? cursor.row : null;
    const lines = [];
    for (let row = 0; row < text.length; ++row) {
      const words = wordsOf(text[row]);
      if (words === (this.said[row] ?? "")) continue;
      this.said[row] = words;
      const typingOn = caretRow === row + 1 && this.lastCaretRow === caretRow;
      if (words !== "" && !typingOn && !lines.includes(words)) lines.push(words);
    }
    this.lastCaretRow = caretRow;
    if (lines.length > 0) {
      this.say(lines.map((line) => (/[.!?:]$/.test(line) ? line : `${line}.`)).join(" "));
    }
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

  // Lays out the 25 rows as text, one line each (blank rows said as blank), and moves to it.
  readScreen() {
    const rows = this.screen().text.map((row, index) => {
      const line = document.createElement("p");
      line.textContent = `${index + 1}: ${wordsOf(row) || "blank"}`;
      return line;
    });
    this.rowsText.replaceChildren(...rows);
    // From now on a stop of Tab's round too.
    this.rowsText.dataset.focusStop = "";
    this.rowsText.focus({ preventScroll: true });
  }

  rowsShown() {
    return [...this.rowsText.children].map((line) => line.textContent);
  }
}
