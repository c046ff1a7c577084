// The page's clock, performance.now and the timers it sets, run `times` as fast, before any of
// its scripts run: a whole game plays in a fraction of its own time, every wait in its order,
// the game's own pace measured on the page's clock still exact. (Its pace on the real clock is
// the benchmark's business.) Frames come at the display's pace all the same.
// For a page's prepare(): (page) => page.evaluateOnNewDocument(fasterClockScript(8)), or
// GamePage.open({ clockTimes: 8 }).
export function fasterClockScript(times) {
  return `(() => {
    const realNow = performance.now.bind(performance);
    performance.now = () => realNow() * ${times};
    for (const name of ["setTimeout", "setInterval"]) {
      const real = window[name].bind(window);
      window[name] = (callback, delay = 0, ...rest) => real(callback, delay / ${times}, ...rest);
    }
  })();`;
}

// How much faster than their own time the browser tests play whole games and end screens.
export const kWholeGameClockTimes = 8;
