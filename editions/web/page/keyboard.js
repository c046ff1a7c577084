// The player's keys for the game: key presses, pasted text and a phone's on-screen keyboard.
// Each one is handed to the game's side (the back end's exports), whose rules make the game's
// key of it and whose typeahead keeps it, or loses it when 15 wait. The page keeps no keys of
// its own: it learns what became of each one, stops looking at a paste once nothing more fits,
// and wakes the game when it waits.

// Text is handed over in pieces of this many UTF-16 units, so that a paste of a megabyte costs
// a thousand calls where no key of it fits, and one where the first piece fills the typeahead.
const kTextPieceUnits = 1024;

// The game's own key rules and typeahead, straight through its exports (`module()` is the
// runtime): they are called while the game sleeps, which ccall would take for the sleeping
// game's return.
export function gameKeyRules(module) {
  let textBuffer = 0;
  return {
    typeCharacter: (codePoint) => module()._kazootronTypeCharacter(codePoint),
    typeText(text, start, end) {
      const runtime = module();
      if (textBuffer === 0) textBuffer = runtime._malloc(kTextPieceUnits * 2);
      const units = new Uint16Array(runtime.HEAPU8.buffer, textBuffer, end - start);
      for (let at = start; at < end; ++at) units[at - start] = text.charCodeAt(at);
      return runtime._kazootronTypeText(textBuffer, end - start);
    },
    pressNamedKey(name, press) {
      const runtime = module();
      const size = runtime.lengthBytesUTF8(name) + 1;
      const text = runtime._malloc(size);
      runtime.stringToUTF8(name, text, size);
      const outcome = runtime._kazootronPressNamedKey(text, press ? 1 : 0);
      runtime._free(text);
      return outcome;
    },
  };
}

export class Keyboard {
  // `rules` (gameKeyRules) hands a character, a piece of text or a key the browser names to
  // the game's side; `accepting` says whether the game takes keys now.
  constructor(rules, accepting) {
    this.rules = rules;
    this.accepting = accepting;
    this.waiter = null;
    // A watched replay's wait for the watcher's next key.
    this.watcher = null;
    // The word a phone's keyboard or an input method is composing, as the game was given it:
    // each character, and whether it became a key. Null when nothing is being composed.
    this.composition = null;
    // The bits of what became of a key handed over, as the game tells them with its tables:
    // `queued`, the key waits for the game; `full`, no more keys fit.
    this.outcomes = null;
  }

  setOutcomeBits(outcomes) {
    this.outcomes = outcomes;
  }

  queued(outcome) {
    return (outcome & this.outcomes.queued) !== 0;
  }

  get waiting() {
    return this.waiter !== null;
  }

  // The game has taken every key typed so far: a promise that wakes it once the page has
  // handed it another, doing nothing until then.
  keyTyped() {
    return new Promise((wake) => { this.waiter = wake; });
  }

  // A watched replay waits for the watcher's next key, or for the clock's deadline if it has
  // one (a finite number of the clock's milliseconds): a promise that wakes it at the first of
  // the two, with nothing in between. It is no key wait of the game's: a tap is no Enter here.
  watchingKeyBefore(clock, deadline) {
    return new Promise((wake) => {
      let takeAlarm = () => {};
      this.watcher = () => {
        takeAlarm();
        wake();
      };
      if (Number.isFinite(deadline)) takeAlarm = clock.alarm(deadline, () => this.wakeWatcher());
    });
  }

  wakeWatcher() {
    const wake = this.watcher;
    this.watcher = null;
    if (wake) wake();
  }

  wakeGame(queued) {
    if (!queued) return;
    this.wakeWatcher();
    if (!this.waiter) return;
    const wake = this.waiter;
    this.waiter = null;
    wake();
  }

  // One character through the game's rules: the bits of what became of it, none when the game
  // takes no keys.
  handCharacter(character) {
    if (!this.accepting()) return 0;
    return this.rules.typeCharacter(character.codePointAt(0));
  }

  // A key the browser names; false if it is the browser's own.
  pressNamedKey(name) {
    const outcome = this.rules.pressNamedKey(name, this.accepting());
    if (outcome < 0) return false;
    this.wakeGame(this.queued(outcome));
    return true;
  }

  // Typed or pasted text, piece by piece, until the typeahead is full: the rest of a long
  // paste would be lost, so it is not even handed over.
  typeText(text) {
    let queued = false;
    for (let start = 0; start < text.length && this.accepting();) {
      let end = Math.min(text.length, start + kTextPieceUnits);
      // A surrogate pair is not split between two pieces.
      const last = text.charCodeAt(end - 1);
      if (end < text.length && end - start > 1 && last >= 0xd800 && last <= 0xdbff) --end;
      const outcome = this.rules.typeText(text, start, end);
      queued ||= this.queued(outcome);
      if ((outcome & this.outcomes.full) !== 0) break;
      start = end;
    }
    this.wakeGame(queued);
  }

  // AltGr, which some systems report as Ctrl and Alt together, types characters; otherwise
  // Ctrl, Alt and Meta make the browser's own shortcuts, copy and paste among them. A key
  // pressed while a word is composed belongs to the input method.
  static isBrowserShortcut(event) {
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    return event.isComposing || (!altGraph && (event.ctrlKey || event.metaKey || event.altKey));
  }

  // A key press, a held key's repeats included; true if it was the game's (and the browser is
  // to do nothing more with it).
  keyDown(event) {
    if (Keyboard.isBrowserShortcut(event)) return false;
    if ([...event.key].length === 1) {
      this.typeText(event.key);
      return true;
    }
    return this.pressNamedKey(event.key);
  }

  // A phone's keyboard with prediction composes each word, and says after every letter what
  // the word is so far ("B", "Bo", "Bob"), and may change it ("Bon" to "Bob"). The game is
  // given only the difference from what it already has of the word, a Backspace for each
  // character taken back and the characters added, so that it echoes the word as it grows
  // and ends up with it exactly once.
  composeWord(word) {
    if (this.composition === null) return;
    const wanted = [...word];
    let same = 0;
    while (same < wanted.length && same < this.composition.length &&
           this.composition[same].character === wanted[same]) {
      ++same;
    }
    while (this.composition.length > same) {
      if (this.composition.pop().queued) this.pressNamedKey("Backspace");
    }
    let queued = false;
    for (const character of wanted.slice(same)) {
      const outcome = this.handCharacter(character);
      this.composition.push({ character, queued: this.queued(outcome) });
      queued ||= this.queued(outcome);
    }
    this.wakeGame(queued);
  }

  // What a phone's on-screen keyboard types into the hidden text area.
  input(event) {
    switch (event.inputType) {
      case "deleteContentBackward":
        if (this.composition === null) this.pressNamedKey("Backspace");
        return;
      case "insertLineBreak":
      case "insertParagraph":
        this.pressNamedKey("Enter");
        return;
      // The word being composed; outside a composition (some browsers report the committed
      // word again after its end) the game already has it.
      case "insertCompositionText":
      case "insertFromComposition":
        if (event.data !== null) this.composeWord(event.data);
        return;
      case "deleteCompositionText":
        return;
      default:
        if (event.data) this.typeText(event.data);
    }
  }

  // The hidden text area that a phone's keyboard types into: emptied after each input, so
  // that nothing piles up in it, but never while a word is composed, since the keyboard would
  // then begin the word again.
  listenTo(textArea) {
    textArea.addEventListener("compositionstart", () => { this.composition = []; });
    textArea.addEventListener("compositionupdate", (event) => this.composeWord(event.data ?? ""));
    textArea.addEventListener("compositionend", (event) => {
      this.composeWord(event.data ?? "");
      this.composition = null;
      textArea.value = "";
    });
    textArea.addEventListener("input", (event) => {
      this.input(event);
      if (this.composition === null) textArea.value = "";
    });
  }
}
