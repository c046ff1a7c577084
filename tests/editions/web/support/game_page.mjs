// The web edition in a browser tab, as the browser tests play it in each engine: what the page
// shows through window.kazootron.screen(), keys pressed as a player would, and the terminal
// edition's screens to compare with.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { after, before } from "node:test";

import { kEngine, missingFor } from "./engines.mjs";
import { fasterClockScript } from "./faster_clock.mjs";
import { kCallTimeoutMs, whatThePageShows } from "./page_calls.mjs";

export { engineLacks, kEngine } from "./engines.mjs";

export const kWebDist = process.env.KAZOOTRON_WEB_DIST ?? join(import.meta.dirname, "../../../../web-dist");
export const kNamePrompt = "What is your bean's name? ";

// The tests need the built page, the engine's browser and, for Chromium and Firefox,
// puppeteer-core; without them they are skipped with the reason, as CTest's skip code (in CI,
// CI=true, they fail with it instead). Only
// what this file's engine needs counts: a machine without WebKit still runs the others. A file
// whose every case needs something an engine lacks (engines.mjs) names it in `needs`:
//   await requirePrerequisites({ needs: ["cdp"] });
export async function requirePrerequisites({ engine = kEngine, needs = [] } = {}) {
  const lacking = needs.map((feature) => engine.lacks[feature]).filter(Boolean);
  if (lacking.length > 0) {
    console.log(`skipped in ${engine.name}: ${lacking.join("; ")}`);
    process.exit(77);
  }
  const missing = [];
  if (!existsSync(join(kWebDist, "index.html"))) missing.push(`the page in ${kWebDist} (scripts/web.sh --build-only)`);
  if (engine.name !== "webkit") {
    try {
      await import("puppeteer-core");
    } catch {
      missing.push("puppeteer-core (npm ci)");
    }
  }
  missing.push(...missingFor(engine));
  if (missing.length > 0) {
    // In CI everything the tests need is installed first: a part missing there is a broken
    // install step, and fails.
    if (process.env.CI === "true") {
      console.log(`failed in ${engine.name} (CI): missing ${missing.join(", ")}`);
      process.exit(1);
    }
    console.log(`skipped in ${engine.name}: missing ${missing.join(", ")}`);
    process.exit(77);
  }
}

// The terminal edition's screen, from the same game code on the test back end.
export function expectedScreen(...args) {
  const program = process.env.KAZOOTRON_EXPECTED_SCREEN;
  if (!program) throw new Error("KAZOOTRON_EXPECTED_SCREEN names no program");
  return JSON.parse(execFileSync(program, args, { encoding: "utf8" }));
}

// Makes the page's Date stand still at this UTC moment, before any of its scripts run.
function freezeDateScript(epochMs) {
  return `(() => {
    const RealDate = Date;
    class FixedDate extends RealDate {
      constructor(...args) { if (args.length === 0) super(${epochMs}); else super(...args); }
      static now() { return ${epochMs}; }
    }
    window.Date = FixedDate;
  })();`;
}

// KAZOOTRON_PAGE_SLOWDOWN=10 runs every page's scripts ten times as slowly, where the engine
// can be told to (Chromium, over its DevTools protocol), as a busy machine would: a test that
// holds the clocks it depends on passes all the same.
async function slowDownWhereAsked(page) {
  const rate = Number(process.env.KAZOOTRON_PAGE_SLOWDOWN ?? 1);
  if (rate === 1 || typeof page.createCDPSession !== "function" || page.kazootronEngine !== "chromium") return;
  const protocol = await page.createCDPSession();
  await protocol.send("Emulation.setCPUThrottlingRate", { rate });
}

export class GamePage {
  // `prepare` sees the new tab before the page loads; `clockTimes` runs the page's clock that
  // many times as fast; `heldClock` gives the page the clock the test holds (faster_clock.mjs)
  // also at its own pace, for holdClockWhen() and the rest.
  // `serviceWorkers`: the page's worker may keep the release, also in WebKit, where a page the
  // worker serves has the tests' hooks only once it has loaded.
  static async open({ url, browser, frozenUtc, prepare, clockTimes = 1, heldClock = false,
                      serviceWorkers = false } = {}) {
    const page = await browser.newPage();
    if (serviceWorkers) page.keepServiceWorkers?.();
    await slowDownWhereAsked(page);
    if (clockTimes !== 1 || heldClock) await page.evaluateOnNewDocument(fasterClockScript(clockTimes));
    // Silent on a faster clock, as a fast replay in the terminal is: its tones would be other
    // pitches, and an output fed four or eight times too fast only keeps the browser busy.
    if (clockTimes !== 1) {
      // The setting as the page reads it as it loads, the player's own back once it has.
      await page.evaluateOnNewDocument(() => {
        const key = "kazootron.sound";
        let kept;
        try {
          kept = localStorage.getItem(key);
          localStorage.setItem(key, "off");
        } catch {
          return;  // no site data here (Firefox's pages from disk): the sound stays as it is
        }
        document.addEventListener("DOMContentLoaded", () => {
          if (kept === null) localStorage.removeItem(key);
          else localStorage.setItem(key, kept);
        });
      });
    }
    if (prepare) await prepare(page);
    const game = new GamePage(page);
    page.on("pageerror", (error) => game.pageErrors.push(error.message));
    if (frozenUtc !== undefined) {
      // Where the engine cannot set the tab's time zone, its browser was started in UTC.
      await page.emulateTimezone("UTC").catch(() => {});
      await page.evaluateOnNewDocument(freezeDateScript(frozenUtc));
    }
    await page.goto(url);
    await page.waitForFunction(() => window.kazootron && window.kazootron.ready, { timeout: 20000 });
    return game;
  }

  constructor(page) {
    this.page = page;
    this.engine = page.kazootronEngine ?? kEngine.name;
    this.pageErrors = [];
  }

  screen() {
    return this.page.evaluate(() => window.kazootron.screen());
  }

  state() {
    return this.page.evaluate(() => ({
      ended: window.kazootron.ended,
      failure: window.kazootron.failure,
      waitingForKey: window.kazootron.waitingForKey,
      status: document.getElementById("status").textContent,
    }));
  }

  // Waits until the game waits for a key with a screen that passes the check.
  async waitForKeyWait(check = () => true, timeoutMs = kCallTimeoutMs) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      // The page itself watches for the key wait, each frame, where a wait from here would
      // come late by as long as it sleeps.
      await this.page.waitForFunction(() => window.kazootron.waitingForKey || window.kazootron.failure,
                                      { timeout: Math.max(1, deadline - Date.now()) }).catch(() => {});
      const state = await this.state();
      if (state.failure) throw new Error(`the game failed: ${state.failure}`);
      if (state.waitingForKey) {
        const screen = await this.screen();
        if (check(screen)) return screen;
      }
      if (Date.now() > deadline) {
        throw new Error(`no such key wait within ${timeoutMs} ms; ${await whatThePageShows(this.page.evaluate)}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  press(key) {
    return this.page.keyboard.press(key);
  }

  // The page's clock, as the test holds it (a page opened with heldClock or clockTimes): held
  // as soon as the check, a function run in the page, is true; then stepped or let go.
  holdClockWhen(check) {
    return this.page.evaluate((source) => window.kazootronTestClock.holdWhen(source), String(check));
  }

  // Until the clock stands still at what holdClockWhen() asked for; says what the page showed
  // if it never did.
  async untilClockHeld(what, timeoutMs = kCallTimeoutMs) {
    try {
      await this.page.waitForFunction(() => window.kazootronTestClock.held, { timeout: timeoutMs });
    } catch (error) {
      throw new Error(`the page's clock was never held at ${what}: ${error.message.split("\n")[0]}; ` +
                      `${await whatThePageShows(this.page.evaluate)}`);
    }
  }

  stepClock(ms) {
    return this.page.evaluate((by) => window.kazootronTestClock.step(by), ms);
  }

  // With the clock held, moves it on a millisecond at a time until the check, a function run in
  // the page, is true: the game reads what reaches it (a watching key) only when its clock
  // wakes it. Fails, saying what the page showed, if the check is still false after `mostMs`.
  async stepClockUntil(check, what, mostMs = 1000) {
    const at = await this.page.evaluate((source, most) => window.kazootronTestClock.stepUntil(source, most),
                                        String(check), mostMs);
    if (at === null) {
      throw new Error(`${what} did not come within ${mostMs} ms of the page's clock; ` +
                      `${await whatThePageShows(this.page.evaluate)}`);
    }
    return at;
  }

  releaseClock() {
    return this.page.evaluate(() => window.kazootronTestClock.release());
  }

  async typeLine(text) {
    await this.page.keyboard.type(text);
    await this.page.keyboard.press("Enter");
  }
}

export function showsNamePrompt(screen) {
  return screen.text[9].startsWith(`██  ${kNamePrompt}`);
}

// One static server and one browser, in this file's engine, for a test file, closed after its
// tests; the server sends `headers` with every file; `screenshots` for a file that takes them
// (see launchBrowser).
export async function startSession({ headers, screenshots = false } = {}) {
  const { serveFolder } = await import("./static_server.mjs");
  const { launchBrowser } = await import("./browser.mjs");
  const server = await serveFolder(kWebDist, { headers });
  const launched = await launchBrowser(undefined, { screenshots });
  return {
    engine: launched.engine,
    url: server.url,
    browser: launched.browser,
    open: (options = {}) => GamePage.open({ url: server.url, browser: launched.browser, ...options }),
    async close() {
      await launched.close();
      await server.close();
    },
  };
}

// The session the tests of one file share: its browser and its server are started before the
// file's first test and closed after its last, and the session's fields are there from the first
// test on; `then` is what the file's tests need done with it first (node runs a file's own
// before hooks side by side, so it cannot wait for the session in one of its own). The file is
// skipped where its browser or the built page is missing.
export async function sessionForThisFile(options = {}, then = async () => {}) {
  await requirePrerequisites();
  const session = {};
  before(async () => {
    Object.assign(session, await startSession(options));
    await then(session);
  });
  after(() => session.close?.());
  return session;
}

// The cells where two screens differ, for a failure message.
export function differences(shown, expected) {
  const found = [];
  for (let row = 0; row < expected.text.length; ++row) {
    const shownGlyphs = [...shown.text[row]];
    const expectedGlyphs = [...expected.text[row]];
    for (let column = 0; column < expectedGlyphs.length; ++column) {
      const cell = (screen, glyphs) =>
        `${glyphs[column]}/${screen.foreground[row][column]}/${screen.background[row][column]}`;
      const a = cell(shown, shownGlyphs);
      const b = cell(expected, expectedGlyphs);
      if (a !== b) found.push(`row ${row + 1} column ${column + 1}: shown ${a}, expected ${b}`);
    }
  }
  return found;
}
