// Whether a phone's keyboard is up over the page, as far as the page can tell: on a touch
// screen the game's text area has the keyboard (it does only at the typed prompts), and less
// of the page is in view than the window had at this width before, the browser having shrunk
// the page for the keyboard (the page asks it to: interactive-widget=resizes-content) or only
// the part in view (Safari's way). While it is up the root element has the class
// "keyboard-up", and the style sheet gives the screen the room the controls had; a keyboard put
// away gives the height back, and the controls return. A pinch zoom shrinks the part in view
// too, but is the player's own closer look and changes nothing.
const kCoarsePointer = "(pointer: coarse)";
// Less than this share of the height seen before at the same width: more than the browser's
// own bars take as they come and go.
const kShrunkShare = 0.85;

export class PhoneKeyboard {
  // `typingArea` is the game's text area; `changed()` is called each time the keyboard comes
  // up or goes.
  constructor(typingArea, changed) {
    this.typingArea = typingArea;
    this.changed = changed;
    this.up = false;
    // Each width the window has had, with the most height the page had at it.
    this.tallest = new Map();
    const look = () => this.look();
    typingArea.addEventListener("focus", look);
    typingArea.addEventListener("blur", look);
    window.addEventListener("resize", look);
    window.visualViewport?.addEventListener("resize", look);
    this.look();
  }

  look() {
    const width = window.innerWidth;
    const height = document.documentElement.clientHeight;
    const tallest = Math.max(this.tallest.get(width) ?? 0, height);
    this.tallest.set(width, tallest);
    const visual = window.visualViewport;
    const inView = visual && Math.abs(visual.scale - 1) <= 0.01 ? Math.min(height, visual.height) : height;
    const up = matchMedia(kCoarsePointer).matches && document.activeElement === this.typingArea &&
               inView < kShrunkShare * tallest;
    if (up === this.up) return;
    this.up = up;
    document.documentElement.classList.toggle("keyboard-up", up);
    this.changed();
  }
}
