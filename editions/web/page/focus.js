// Where the keyboard goes. The game has it unless the player has moved to one of the page's
// controls: Tab and Shift+Tab go round the game and the controls, Escape gives the keyboard
// back to the game, and a control takes only its own keys (Space and Enter to press it); any
// other key is the game's, and brings the keyboard back to it. A control pressed with the
// mouse or a finger gives the keyboard straight back, so that the next key is the game's.
export const kGameKey = "game";
export const kPageKey = "page";

// Keys that only change another: Shift+Tab must not leave a control at the Shift.
const kModifiers = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock",
                            "ScrollLock", "Fn", "OS"]);
const kFocusable = "button:not([disabled]), input:not([disabled]), a[href], [data-focus-stop]";

export class FocusRouter {
  // `gameTarget()` is the element that holds the keyboard for the game (it changes with the
  // prompt on touch screens); `gameElements` are every element that counts as the game's;
  // `around` is the part of the page whose controls Tab goes through.
  constructor({ gameTarget, gameElements, around }) {
    this.gameTarget = gameTarget;
    this.gameElements = gameElements;
    this.around = around;
  }

  ownsKeys(element) {
    return !element || element === document.body || element === document.documentElement ||
           this.gameElements.includes(element);
  }

  // Calls `moved(gameHasIt)` each time the keyboard comes to the game or leaves it, so that the
  // screen can show where the keys go.
  onKeyboardMoved(moved) {
    const tell = () => moved(this.ownsKeys(document.activeElement));
    document.addEventListener("focusin", tell);
    // Focus lost to nothing (a control hidden or removed) leaves the keys with the game; the
    // element focus goes to is known only once the event is over.
    document.addEventListener("focusout", (event) => {
      if (event.relatedTarget === null) setTimeout(tell, 0);
    });
  }

  giveBackToGame() {
    const target = this.gameTarget();
    if (document.activeElement !== target) target.focus({ preventScroll: true });
  }

  // The stops of Tab's round, the game first, then the controls as the page lays them out.
  stops() {
    const controls = [...this.around.querySelectorAll(kFocusable)]
      .filter((element) => !this.gameElements.includes(element) && element.offsetParent !== null);
    return [this.gameTarget(), ...controls];
  }

  moveFocus(backwards) {
    const stops = this.stops();
    const here = this.ownsKeys(document.activeElement) ? 0 : stops.indexOf(document.activeElement);
    const next = (Math.max(0, here) + (backwards ? stops.length - 1 : 1)) % stops.length;
    stops[next].focus({ preventScroll: true });
  }

  // Whose key this is: kGameKey for the game, kPageKey for the page (already dealt with, or the
  // focused control's own). Tab and Escape never reach the game from here; Escape with the
  // game focused is the game's own key.
  route(event) {
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    if (FocusRouter.isTab(event) && plain) {
      event.preventDefault();
      this.moveFocus(event.shiftKey);
      return kPageKey;
    }
    const focused = event.target instanceof Element ? event.target : null;
    if (this.ownsKeys(focused)) return kGameKey;
    if (event.key === "Escape") {
      event.preventDefault();
      this.giveBackToGame();
      return kPageKey;
    }
    if (!plain || kModifiers.has(event.key) || FocusRouter.isControlsOwnKey(focused, event.key)) {
      return kPageKey;
    }
    this.giveBackToGame();
    return kGameKey;
  }

  // WebKitGTK names Shift+Tab (GTK's ISO_Left_Tab) "Unidentified", though its code is still Tab.
  static isTab(event) {
    return event.key === "Tab" || (event.key === "Unidentified" && event.code === "Tab");
  }

  static isControlsOwnKey(element, key) {
    const pressable = element.matches("button, input, a[href]");
    if (pressable && (key === "Enter" || key === " ")) return true;
    // A slider's arrows and page keys move it.
    if (element.matches('input[type="range"]') && /^(Arrow|Page|Home$|End$)/.test(key)) return true;
    // Reading the screen's text with the arrows and the page keys.
    return element.hasAttribute("data-focus-stop") &&
           /^(Arrow|Page|Home$|End$)/.test(key);
  }

  // A control pressed with a pointer (detail counts the clicks; 0 from the keyboard) keeps
  // nothing: the keyboard goes back to the game.
  afterClick(event) {
    if (event.detail > 0) this.giveBackToGame();
  }
}
