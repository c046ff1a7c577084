// A browser to play the web edition in, in any of the three engines (see engines.mjs), each
// headless or on a virtual display, each with a profile of its own that is removed after it.
//
// Every engine gives the same small, puppeteer-shaped interface, which the tests keep to:
//   browser.newPage() -> page
//   page.goto(url), page.reload(), page.close(), page.bringToFront()
//   page.evaluate(fn, ...args), page.waitForFunction(fn, { timeout }, ...args) -> handle.jsonValue()
//   page.$eval(selector, fn, ...args), page.click(selector), (await page.$(selector)).uploadFile(path)
//   page.keyboard.press(key) / down(key) / up(key) / type(text), with puppeteer's key names
//   page.setViewport({ width, height }), page.screenshot({ path })
//   page.waitForNavigation(), page.evaluateOnNewDocument(script), page.on("pageerror", fn)
//   page.setRequestInterception(true) with page.on("request", fn)
// In Chromium and Firefox the page is puppeteer's own, so anything else of puppeteer's works
// there too; in WebKit it is the WebDriver page of webdriver.mjs.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { kEngine, kEngines } from "./engines.mjs";
import { describeTimeouts, kCallTimeoutMs } from "./page_calls.mjs";
import { kPageHooksScript } from "./page_hooks.mjs";

// Where Chromium is, as before there were other engines.
export const kChromium = kEngines.chromium.executable;

// `firefoxPrefs` are set in a Firefox's profile besides the tests' own (in the other engines a
// page's settings are changed over their protocols instead). `headless: false` opens Chromium's
// and Firefox's windows on the X display that DISPLAY names (the benchmark's, where they play
// into a real audio server); WebKit is always on one. `screenshots` is for a session that takes
// them: WebKit takes none drawn as the other sessions draw it (webdriver.mjs).
export async function launchBrowser(engine = kEngine, { firefoxPrefs = {}, headless = true, screenshots = false } = {}) {
  if (engine.name === "webkit") {
    const { launchWebKit } = await import("./webdriver.mjs");
    return launchWebKit(engine, { screenshots });
  }
  const { default: puppeteer } = await import("puppeteer-core");
  const profile = mkdtempSync(join(tmpdir(), `kazootron-${engine.name}-`));
  // Firefox saves the page's downloads here; Chromium is told per page (recordings.mjs).
  const downloads = mkdtempSync(join(tmpdir(), `kazootron-${engine.name}-downloads-`));
  let browser;
  let soundServer = null;
  if (engine.name === "firefox") {
    // A sound device of its own (see engines.mjs), unless the environment names a server (the
    // benchmark's, which it listens to).
    if (!engine.lacks.audioOutput && !process.env.PULSE_SERVER) {
      const { startNullSink } = await import("../../../../bench/null_sink.mjs");
      soundServer = await startNullSink();
    }
    browser = await puppeteer.launch({
      browser: "firefox", executablePath: engine.executable, headless, userDataDir: profile,
      protocolTimeout: kCallTimeoutMs,
      // The frozen clock of some tests is in UTC; Firefox reads the zone from TZ as well.
      env: { ...process.env, TZ: "UTC", ...(soundServer?.env ?? {}) },
      extraPrefsFirefox: {
        "browser.download.folderList": 2,
        "browser.download.dir": downloads,
        "browser.download.useDownloadDir": true,
        "browser.download.start_downloads_in_tmp_dir": false,
        "browser.download.always_ask_before_handling_new_types": false,
        "browser.download.alwaysOpenPanel": false,
        "browser.helperApps.neverAsk.saveToDisk": "text/plain,application/octet-stream",
        ...firefoxPrefs,
      },
    });
  } else {
    const args = [...(headless ? ["--headless"] : []), "--disable-gpu", "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
                  // Containers often give /dev/shm too little room for the browser.
                  "--disable-dev-shm-usage"];
    // Chromium refuses to run as root inside its sandbox.
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    browser = await puppeteer.launch({ executablePath: engine.executable, headless, args,
                                       userDataDir: profile, protocolTimeout: kCallTimeoutMs });
  }
  const preparePage = async (page) => {
    await page.evaluateOnNewDocument(kPageHooksScript);
    page.kazootronEngine = engine.name;
    page.kazootronDownloads = downloads;
    if (engine.name === "firefox") speakFirefoxKeyNames(page);
    page.setDefaultTimeout(kCallTimeoutMs);
    page.setDefaultNavigationTimeout(kCallTimeoutMs);
    return describeTimeouts(page);
  };
  // The browser (or a context of it) as puppeteer gives it, but whose new pages know their
  // engine and bound their calls.
  const preparing = (target, property) => {
    if (property === "newPage") return async (...args) => preparePage(await target.newPage(...args));
    if (property === "createBrowserContext") {
      return async (...args) => new Proxy(await target.createBrowserContext(...args), { get: (context, name) => {
        const made = preparing(context, name);
        if (made) return made;
        const value = Reflect.get(context, name, context);
        return typeof value === "function" ? value.bind(context) : value;
      } });
    }
    return null;
  };
  const facade = new Proxy(browser, {
    get(target, property) {
      const made = preparing(target, property);
      if (made) return made;
      if (property === "engine") return engine.name;
      const value = Reflect.get(target, property, target);
      return typeof value === "function" ? value.bind(target) : value;
    },
  });
  return {
    engine: engine.name,
    browser: facade,
    async close() {
      await browser.close();
      await soundServer?.close();
      rmSync(profile, { recursive: true, force: true });
      rmSync(downloads, { recursive: true, force: true });
    },
  };
}

// Firefox's key table, through WebDriver BiDi, names the space bar " " where puppeteer's US
// layout says "Space".
function speakFirefoxKeyNames(page) {
  const keyboard = page.keyboard;
  const named = (key) => (key === "Space" ? " " : key);
  for (const method of ["press", "down", "up"]) {
    const original = keyboard[method].bind(keyboard);
    keyboard[method] = (key, ...rest) => original(named(key), ...rest);
  }
}
