// The player's keys for the game: key presses, pasted text and a phone's on-screen keyboard,
// each turned into the game's key by the game's own rules (the back end's exports), queued so
// that keys typed ahead are taken first, and handed over when the game waits for one.
export class Keyboard {
  // `rules` turns characters and the browser's key names into the game's encoded keys (-1 for
  // none); `accepting` says whether the game takes keys now.
  constructor(rules, accepting) {
    this.rules = rules;
    this.accepting = accepting;
    this.queue = [];
    this.waiter = null;
  }

  get waiting() {
    return this.waiter !== null;
  }

  // The next key, at once if one was typed ahead; otherwise a promise that waits, doing nothing.
  nextKey() {
    if (this.queue.length > 0) return Promise.resolve(this.queue.shift());
    return new Promise((wake) => { this.waiter = wake; });
  }

  push(encoded) {
    if (encoded < 0 || !this.accepting()) return;
    if (this.waiter) {
      const wake = this.waiter;
      this.waiter = null;
      wake(encoded);
    } else {
      this.queue.push(encoded);
    }
  }

  // Typed or pasted text: a line break is Enter (CR LF one Enter), a tab the Tab key, every
  // other character through the code page 437 rules.
  typeText(text) {
    const characters = [...text];
    for (let i = 0; i < characters.length; ++i) {
      const character = characters[i];
      if (character === "\r" || character === "\n") {
        if (character === "\r" && characters[i + 1] === "\n") ++i;
        this.push(this.rules.namedKey("Enter"));
      } else if (character === "\t") {
        this.push(this.rules.namedKey("Tab"));
      } else {
        this.push(this.rules.character(character.codePointAt(0)));
      }
    }
  }

  // AltGr, which some systems report as Ctrl and Alt together, types characters; otherwise
  // Ctrl, Alt and Meta make the browser's own shortcuts, copy and paste among them.
  static isBrowserShortcut(event) {
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    return event.isComposing || (!altGraph && (event.ctrlKey || event.metaKey || event.altKey));
  }

  // A key press; true if it was the game's (and the browser is to do nothing more with it).
  keyDown(event) {
    if (Keyboard.isBrowserShortcut(event)) return false;
    if ([...event.key].length === 1) {
      this.push(this.rules.character(event.key.codePointAt(0)));
      return true;
    }
    const key = this.rules.namedKey(event.key);
    if (key < 0) return false;
    this.push(key);
    return true;
  }

  // What a phone's on-screen keyboard types into the hidden text area.
  input(event) {
    if (event.inputType === "deleteContentBackward") this.push(this.rules.namedKey("Backspace"));
    else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
      this.push(this.rules.namedKey("Enter"));
    } else if (event.data) this.typeText(event.data);
  }
}
