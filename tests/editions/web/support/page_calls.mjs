// Every call the tests make of a browser has a bound of its own, well inside CTest's timeout for
// the whole file, so that a call that hangs fails on its own with what it was waiting for and
// what the page showed then, not as a test killed from outside with nothing said.
export const kCallTimeoutMs = 20000;
// For the words of a failure: what the page showed, asked with a bound of its own.
const kDescribeTimeoutMs = 3000;

const kDescribedMethods = ["goto", "reload", "evaluate", "waitForFunction", "waitForSelector",
                           "waitForNavigation", "$eval", "$", "click", "focus", "type",
                           "setViewport", "screenshot", "bringToFront", "close"];
const kDescribedKeys = ["press", "down", "up", "type"];

const isTimeout = (error) => /time(d)? ?out|exceeded/i.test(String(error?.message ?? error));

// What the first argument of a call was, in a few words.
function argumentWords(value) {
  if (value === undefined) return "";
  const text = typeof value === "function" ? String(value) : JSON.stringify(value) ?? String(value);
  const line = text.replace(/\s+/g, " ");
  return line.length > 160 ? `${line.slice(0, 157)}...` : line;
}

// The status line, the game's state and the screen's rows that hold anything, as text.
export async function whatThePageShows(call) {
  const asked = call(() => {
    const status = document.getElementById("status")?.textContent ?? null;
    const game = window.kazootron;
    if (!game) return { address: location.href, status, screen: null };
    return { address: location.href, status, ended: game.ended, failure: game.failure,
             waitingForKey: game.waitingForKey, watchState: game.watchState ?? null, screen: game.ready || game.started ? game.screen().text : null };
  });
  const bound = new Promise((resolve) => {
    const timer = setTimeout(() => resolve(null), kDescribeTimeoutMs);
    timer.unref?.();
  });
  let shown;
  try {
    shown = await Promise.race([asked, bound]);
  } catch (error) {
    return `the page could not be asked what it showed (${error.message.split("\n")[0]})`;
  }
  if (!shown) return `the page did not say what it showed within ${kDescribeTimeoutMs} ms`;
  const rows = (shown.screen ?? []).map((row, index) => `${String(index + 1).padStart(2)}|${row.trimEnd()}`)
    .filter((row) => row.length > 3);
  return [`the page at ${shown.address} showed: status line ${JSON.stringify(shown.status)}` +
          (shown.ended === undefined ? " (no game on it)" :
           `, ended ${shown.ended}, failure ${JSON.stringify(shown.failure)}, waiting for a key ${shown.waitingForKey}` +
           (shown.watchState === null ? "" : `, watching ${JSON.stringify(shown.watchState)}`)),
          ...(rows.length > 0 ? ["its screen:", ...rows] : [])].join("\n");
}

// The page (puppeteer's or the WebDriver one) with each of its calls bounded by default and,
// when one times out, failing with the call, what it waited for and what the page showed.
export function describeTimeouts(page) {
  const evaluate = page.evaluate.bind(page);
  const wrap = (owner, name, label) => {
    const original = owner[name];
    if (typeof original !== "function") return;
    const bound = original.bind(owner);
    owner[name] = async (...args) => {
      try {
        return await bound(...args);
      } catch (error) {
        if (!isTimeout(error) || error.kazootronDescribed) throw error;
        const described = new Error(`${label}${name}(${argumentWords(args[0])}) gave up: ` +
                                    `${error.message.split("\n")[0]}\n${await whatThePageShows(evaluate)}`);
        described.kazootronDescribed = true;
        throw described;
      }
    };
  };
  for (const name of kDescribedMethods) wrap(page, name, "page.");
  for (const name of kDescribedKeys) wrap(page.keyboard, name, "page.keyboard.");
  return page;
}
