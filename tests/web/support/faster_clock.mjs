// The page's clock, performance.now and the timers it sets, run `times` as fast, before any of
// its scripts run: a whole game plays in a fraction of its own time, every wait in its order.
// For a page's prepare(): (page) => page.evaluateOnNewDocument(fasterClockScript(8)).
export function fasterClockScript(times) {
  return `(() => {
    const realNow = performance.now.bind(performance);
    performance.now = () => realNow() * ${times};
    const realSetTimeout = window.setTimeout.bind(window);
    window.setTimeout = (callback, delay = 0, ...rest) =>
      realSetTimeout(callback, delay / ${times}, ...rest);
  })();`;
}
