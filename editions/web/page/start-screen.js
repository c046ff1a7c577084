// The page's start screen: one line on the text screen that asks for a key or a click (a tap
// on a phone), which the browser needs before it lets the page make sound. It is the page's,
// not the game's: it shows as soon as the font is in, with the screen's size and colours the
// page knows itself, while the game's code (kazootron.js and kazootron.wasm) still loads; a
// start asked for before that code has arrived is kept, with the keys typed after it, and the
// game starts with them once it is in.

// A phone or a tablet, whose main pointer is a finger: taps in place of keys, and its own
// keyboard only for typing. (A laptop with a touch screen keeps its keyboard's ways; its taps
// are keys all the same.)
export const kTouchScreen = window.matchMedia("(pointer: coarse)").matches;
const kStartText = kTouchScreen ? "Tap the screen to play" : "Press any key or click to play";
const kReplayStartText = kTouchScreen ? "Tap the screen to watch the recording"
                                      : "Press any key or click to watch the recording";
const kStartRow = 13;
const kBrightWhite = 15;
// The text mode's screen, the same as the game's own, and of its colours the two the start
// screen shows (black and bright white): the page's until the game's code has told it its own.
const kTextModeSize = { columns: 80, rows: 25, textAreaRows: 0 };
const kBlackAndWhite = [...new Array(15 * 3).fill(0), 255, 255, 255];

export class StartScreen {
  // `run` starts the game, whose code has arrived; `lifecycle` is the page's.
  constructor({ screen, lifecycle, run }) {
    Object.assign(this, { screen, lifecycle, run });
    this.startText = kStartText;
    this.shownText = null;
    this.glyphBits = null;
    this.gameCodeArrived = false;
    this.keptKeys = [];
    this.shownAt = null;
  }

  // The font, drawn in the text mode's colours until the game has said its own.
  setFont(glyphBits) {
    this.glyphBits = glyphBits;
    if (this.screen.palette === null) {
      this.screen.setTables(kTextModeSize, null, kBlackAndWhite, null);
    }
    this.screen.setFont(glyphBits);
  }

  showStartText() {
    this.show(kStartText);
  }

  showReplayText() {
    this.show(kReplayStartText);
  }

  show(text) {
    this.shownText = text;
    this.screen.showText(kStartRow, text, kBrightWhite);
  }

  // The start screen is up: a key or a click starts the game from here on. False if the page
  // has failed meanwhile, and says so.
  shown() {
    if (!this.lifecycle.moveTo("ready")) return false;
    this.shownAt = performance.now();
    return true;
  }

  // The game's code is in, and has told the screen its tables: the font again in the game's
  // colours, the start screen drawn again on the game's screen, and a start already asked for
  // goes ahead.
  gameArrived() {
    this.gameCodeArrived = true;
    if (this.glyphBits !== null) this.screen.setFont(this.glyphBits);
    if (this.lifecycle.is("ready", "starting") && this.shownText !== null) this.show(this.shownText);
    if (this.lifecycle.is("starting")) this.runWithKeptKeys();
  }

  // A key or a click on the start screen; false if the page is not at its start screen.
  press() {
    if (!this.lifecycle.is("ready")) return false;
    if (this.gameCodeArrived) {
      this.run();
    } else {
      this.lifecycle.moveTo("starting");
    }
    return true;
  }

  // A key typed after the start, before the game's code has come: given to the game then.
  keep(event) {
    this.keptKeys.push(event);
  }

  runWithKeptKeys() {
    const kept = this.keptKeys.splice(0);
    this.run(kept);
  }
}
