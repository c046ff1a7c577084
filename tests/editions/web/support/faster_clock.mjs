// The page's clock as the test holds it, put in place before any of the page's scripts run:
// performance.now and the timers the page sets (setTimeout, setInterval) go by a clock of the
// test's own, as the native tests' virtual clock does for the terminal edition.
//
// It runs `times` as fast as the real clock, so that a whole game plays in a fraction of its
// own time, but it passes a timer that has not fired yet by no more than the page's share of
// kMostLateMs of the real clock: a timer the browser brings later than that (a busy machine)
// fires that late on this clock and no later, and the clock goes on from there. So a wait on it
// comes that little late at most however slow the browser, while a game whose timers come a
// little late everywhere still catches up at the pace the test asked for. (The pace on the real
// clock is the benchmark's business.) Frames come at the display's pace all the same.
//
// The test can also stop it, wherever a scene must wait for the test: window.kazootronTestClock
//   .hold()             stands the clock still; no timer of the page fires
//   .holdWhen(source)   holds it as soon as the function is true, looked at whenever the page
//                       sets a timer or one is due, so that the page goes no moment past what
//                       it shows
//   .held               whether it stands still
//   .fired              how many of the page's timers have fired so far: its wake-ups
//   .firedLately        the last few of them, each as the start of its function's text
//   .step(ms)           with the clock held, moves it on by ms, firing every timer due on the
//                       way, each a task of its own at its moment; resolves once they have run
//   .stepUntil(source, mostMs)  steps it a millisecond at a time until the function is true
//   .release()          lets it run again from where it stood
// For a page's prepare(): (page) => page.evaluateOnNewDocument(fasterClockScript(8)), or
// GamePage.open({ clockTimes: 8 }); GamePage.open({ heldClock: true }) at the real pace.
export function fasterClockScript(times) {
  return `(${installTestClock})(${times}, ${kMostLateMs});`;
}

// How late on the real clock a timer may fire before the page's clock waits for it.
const kMostLateMs = 20;

// Runs in the page. Its timers are kept here, each with its moment on the page's clock; one
// real timer at a time waits for the earliest of them.
function installTestClock(times, mostLateMs) {
  if (window.kazootronTestClock) return;
  const realNow = performance.now.bind(performance);
  const realSetTimeout = window.setTimeout.bind(window);
  const realClearTimeout = window.clearTimeout.bind(window);
  // The clock reads `base` at the real moment `realBase`, and runs from there.
  let base = realNow() * times;
  let realBase = realNow();
  let held = false;
  let holdCondition = null;
  const timers = new Map();
  let nextId = 1;
  let pump = null;
  let fired = 0;
  const firedLately = [];

  const earliest = () => {
    let first = null;
    for (const timer of timers.values()) {
      if (first === null || timer.at < first.at || (timer.at === first.at && timer.id < first.id)) first = timer;
    }
    return first;
  };
  const now = () => {
    if (held) return base;
    const running = base + (realNow() - realBase) * times;
    const first = earliest();
    const latest = first === null ? Infinity : first.at + mostLateMs * times;
    return latest < running ? Math.max(base, latest) : running;
  };
  // From here on the clock runs from what it reads now, so that it never goes back.
  const settle = () => {
    base = now();
    realBase = realNow();
  };
  // The test's condition, looked at each time the page sets a timer (in the task that has just
  // drawn what it checks) and before each timer fires; a page not yet ready for it is not there.
  const holdIfAsked = () => {
    if (holdCondition === null) return false;
    let met = false;
    try {
      met = Boolean(holdCondition());
    } catch {
      met = false;
    }
    if (!met) return false;
    holdCondition = null;
    holdHere();
    return true;
  };
  // Held on a whole millisecond, so that the steps from there add up exactly.
  const holdHere = () => {
    settle();
    base = Math.ceil(base);
    held = true;
  };
  const fire = (timer) => {
    ++fired;
    firedLately.push(String(timer.callback).slice(0, 120));
    if (firedLately.length > 5) firedLately.shift();
    if (timer.every === null) timers.delete(timer.id);
    else timer.at += timer.every;
    timer.callback(...timer.args);
  };
  const schedule = () => {
    if (pump !== null) realClearTimeout(pump);
    pump = null;
    const first = earliest();
    if (held || first === null) return;
    pump = realSetTimeout(() => {
      pump = null;
      const due = earliest();
      if (held || due === null) return;
      if (now() < due.at) return schedule();
      if (holdIfAsked()) return;
      settle();
      base = Math.max(base, due.at);
      try {
        fire(due);
      } finally {
        schedule();
      }
    }, Math.max(0, (first.at - now()) / times));
  };
  const add = (callback, delay, args, repeating) => {
    if (typeof callback !== "function") callback = new Function(String(callback));
    const wait = Math.max(0, Number(delay) || 0);
    const id = nextId++;
    settle();
    timers.set(id, { id, at: base + wait, every: repeating ? Math.max(1, wait) : null, callback, args });
    holdIfAsked();
    schedule();
    return id;
  };
  const remove = (id) => {
    if (!timers.has(id)) return;
    settle();
    timers.delete(id);
    schedule();
  };

  performance.now = now;
  window.setTimeout = (callback, delay, ...args) => add(callback, delay, args, false);
  window.setInterval = (callback, delay, ...args) => add(callback, delay, args, true);
  window.clearTimeout = remove;
  window.clearInterval = remove;
  window.kazootronTestClock = {
    get held() { return held; },
    get fired() { return fired; },
    get firedLately() { return [...firedLately]; },
    hold() {
      holdHere();
      schedule();
    },
    holdWhen(source) {
      holdCondition = typeof source === "function" ? source : new Function(`return (${source})();`);
    },
    async step(ms) {
      if (!held) throw new Error("the test clock is stepped only while held");
      const until = base + ms;
      for (let due = earliest(); due !== null && due.at <= until; due = earliest()) {
        base = Math.max(base, due.at);
        fire(due);
        // Each timer a task of its own, its promises settled before the next.
        await new Promise((resolve) => realSetTimeout(resolve, 0));
      }
      base = until;
    },
    // With the clock held, steps it a millisecond at a time until the function is true, at most
    // `mostMs`: the page's moment when it came true, or null if it never did.
    async stepUntil(source, mostMs) {
      const check = typeof source === "function" ? source : new Function(`return (${source})();`);
      const from = base;
      while (!check()) {
        if (base - from >= mostMs) return null;
        await this.step(1);
      }
      return base;
    },
    release() {
      if (!held) return;
      held = false;
      realBase = realNow();
      schedule();
    },
  };
}

// How much faster than their own time the browser tests play whole games and end screens.
export const kWholeGameClockTimes = 8;
