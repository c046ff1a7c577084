// WebKit for the browser tests: WebKitGTK's MiniBrowser on a virtual X display, driven over W3C
// WebDriver (plain HTTP to WebKitWebDriver), behind the same puppeteer-shaped page the other
// engines give (see browser.mjs).
//
// WebDriver has no scripts to run before a page's own, no request interception and no page
// errors; the browser's HTTP goes through a small proxy here instead, which gives all three:
// it puts the page's early scripts and an error catcher at the head of every HTML document and
// hands each request to the page's "request" listeners. What the proxy does is for the page
// the driver works in at the time, as the tests use one page at a time.
import { spawn } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer, request as httpRequest } from "node:http";
import { createServer as createNetServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gunzipSync } from "node:zlib";

import { describeTimeouts, kCallTimeoutMs } from "./page_calls.mjs";
import { kPageHooksScript } from "./page_hooks.mjs";

// A command the driver has not answered in this long has hung, or a script of the page has
// not finished: the bound of every call, on the real clock.
const kCommandTimeoutMs = kCallTimeoutMs;

// puppeteer's key names as WebDriver's key codes; a single character is itself.
const kKeyCodes = {
  Cancel: "\uE001", Help: "\uE002", Backspace: "\uE003", Tab: "\uE004", Clear: "\uE005",
  Enter: "\uE007", NumpadEnter: "\uE007", Shift: "\uE008", ShiftLeft: "\uE008", Control: "\uE009",
  ControlLeft: "\uE009", Alt: "\uE00A", AltLeft: "\uE00A", Pause: "\uE00B", Escape: "\uE00C",
  Space: " ", PageUp: "\uE00E", PageDown: "\uE00F", End: "\uE010", Home: "\uE011",
  ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowDown: "\uE015",
  Insert: "\uE016", Delete: "\uE017", Meta: "\uE03D", MetaLeft: "\uE03D",
  ShiftRight: "\uE050", ControlRight: "\uE051", AltRight: "\uE052", MetaRight: "\uE053",
};
for (let n = 1; n <= 12; ++n) kKeyCodes[`F${n}`] = String.fromCharCode(0xe031 + n - 1);

function keyCode(key) {
  if ([...key].length === 1) return key;
  if (key === "\r" || key === "\n") return kKeyCodes.Enter;
  if (/^Key[A-Z]$/.test(key)) return key.slice(3).toLowerCase();
  if (/^Digit[0-9]$/.test(key)) return key.slice(5);
  const code = kKeyCodes[key];
  if (!code) throw new Error(`WebDriver has no key named "${key}"`);
  return code;
}

// Collects the page's uncaught exceptions for the "pageerror" listeners, as puppeteer's are;
// put before its scripts. An error event with no exception (the browser's notice of a
// ResizeObserver loop) is none.
const kErrorCatcher = `(() => {
  const caught = (message) => (window.__kazootronPageErrors ||= []).push(String(message));
  window.addEventListener("error", (event) => { if (event.error != null) caught(event.error.message ?? event.message); });
  window.addEventListener("unhandledrejection", (event) => caught(event.reason?.message ?? event.reason));
})();`;

// Names a caller may look up on a page to see whether it is something else (a promise, JSON).
const kNotMethods = new Set(["then", "catch", "finally", "toJSON", "inspect", "constructor", "asymmetricMatch",
                             "nodeType", "$$typeof"]);

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function freePort() {
  const probe = createNetServer();
  await new Promise((resolve) => probe.listen(0, "127.0.0.1", resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

// An X server of its own on a display nobody uses, chosen by the server itself.
export async function startXvfb(executable = "/usr/bin/Xvfb") {
  const server = spawn(executable, ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                       { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let errors = "";
  server.stderr.on("data", (chunk) => { errors += chunk; });
  const display = await new Promise((resolve, reject) => {
    let text = "";
    server.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(`:${text.trim()}`);
    });
    server.on("exit", (status) => reject(new Error(`Xvfb stopped (${status}): ${errors.trim()}`)));
  });
  return {
    display,
    kill: () => server.kill(),
    close: () => new Promise((resolve) => {
      if (server.exitCode !== null) return resolve();
      server.on("exit", resolve);
      server.kill();
    }),
  };
}

export async function launchWebKit(engine, { screenshots = false } = {}) {
  const xvfb = await startXvfb(engine.display);
  const home = mkdtempSync(join(tmpdir(), "kazootron-webkit-"));
  // The MiniBrowser saves a download straight into the user's download folder.
  const downloads = join(home, "downloads");
  mkdirSync(join(home, "config"), { recursive: true });
  mkdirSync(downloads);
  writeFileSync(join(home, "config", "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  const env = { ...process.env, DISPLAY: xvfb.display, TZ: "UTC", HOME: home,
                XDG_CACHE_HOME: join(home, "cache"), XDG_DATA_HOME: join(home, "data"),
                XDG_CONFIG_HOME: join(home, "config"),
                // Its processes would go on writing compiled shaders as they end.
                MESA_SHADER_CACHE_DISABLE: "true", MESA_GLSL_CACHE_DISABLE: "true",
                // The page's audio output goes through GStreamer to OpenAL, which finds no sound
                // card on a test machine and, now and then, takes the browser's page process
                // down with it a moment after the page opens its output (the driver then says
                // "Could not parse script result" and ends the session). OpenAL's own silent
                // output is a device that is always there.
                ALSOFT_DRIVERS: "null",
                // WebKitGTK's page process, its pages drawn through its compositor as on a
                // display with GL, now and then stops on one of WebKit's own assertions in that
                // compositing (the driver then says "invalid session id"), the more often the
                // busier the machine: seen in the canvas's redraws and reads and in window
                // resizes. Drawn without compositing, as WebKit does where it has no GL, it never
                // did, and what the page draws is the same; but its WebDriver then takes no
                // screenshot (it waits for a composited frame that never comes), so a session
                // that takes them keeps the compositing.
                ...(screenshots ? {} : { WEBKIT_DISABLE_COMPOSITING_MODE: "1" }) };
  let driver;
  // A test stopped from outside (CTest's timeout, Ctrl-C) takes its browser and display with it:
  // the MiniBrowser ends with its X server.
  const leftBehind = () => {
    driver?.kill();
    xvfb.kill();
  };
  const stopped = (signal) => {
    leftBehind();
    process.exit(128 + (signal === "SIGINT" ? 2 : 15));
  };
  const forget = () => {
    process.off("exit", leftBehind);
    process.off("SIGTERM", stopped);
    process.off("SIGINT", stopped);
  };
  process.on("exit", leftBehind);
  process.once("SIGTERM", stopped);
  process.once("SIGINT", stopped);
  let browser;
  // The free port may be taken by another test before the driver listens on it: then another.
  for (let attempt = 1; ; ++attempt) {
    const port = await freePort();
    driver = spawn(engine.executable, [`--port=${port}`], { env, stdio: ["ignore", "ignore", "pipe"] });
    let driverErrors = "";
    driver.stderr.on("data", (chunk) => { driverErrors += chunk; });
    browser = new WebDriverBrowser(`http://127.0.0.1:${port}`, downloads, screenshots);
    try {
      await browser.start(engine.browser, driver, () => driverErrors);
      break;
    } catch (error) {
      driver.kill();
      await browser.close();
      if (attempt === 3) {
        await xvfb.close();
        forget();
        rmSync(home, { recursive: true, force: true });
        throw error;
      }
    }
  }
  return {
    engine: engine.name,
    browser,
    async close() {
      await browser.close();
      await new Promise((resolve) => {
        if (driver.exitCode !== null) return resolve();
        driver.on("exit", resolve);
        driver.kill();
      });
      await xvfb.close();
      forget();
      // The browser's last processes may still be writing their caches as they end.
      try {
        rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
      } catch (error) {
        console.log(`left behind: ${home} (${error.message})`);
      }
    },
  };
}

class WebDriverError extends Error {
  constructor(error, message) {
    super(`${error}: ${message}`);
    this.error = error;
  }
}

export class WebDriverBrowser {
  constructor(address, downloads, screenshots) {
    this.address = address;
    this.downloads = downloads;
    this.screenshots = screenshots;
    this.engine = "webkit";
    this.pages = new Map();
    this.current = null;
    this.queue = Promise.resolve();
  }

  async start(minibrowser, driver, driverErrors) {
    this.driverErrors = driverErrors;
    this.proxy = await startProxy(this);
    const capabilities = {
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: minibrowser, args: ["--automation"] },
      proxy: { proxyType: "manual", httpProxy: `127.0.0.1:${this.proxy.port}` },
      // The driver times a script on the page's own timers, which a test's faster clock speeds
      // up as much as 16 times: its bound is then the command's, on the real clock.
      timeouts: { script: kCallTimeoutMs * 16, pageLoad: kCallTimeoutMs, implicit: 0 },
    };
    for (let attempt = 0; ; ++attempt) {
      try {
        const answer = await this.raw("POST", "/session", { capabilities: { alwaysMatch: capabilities } });
        this.session = `/session/${answer.sessionId}`;
        break;
      } catch (error) {
        // The driver takes a moment to listen.
        if (attempt > 100 || error instanceof WebDriverError || driver.exitCode !== null) {
          throw new Error(`WebKit's WebDriver did not start: ${error.message} ${driverErrors()}`);
        }
        await pause(50);
      }
    }
    // The first window stays empty, so that closing every page leaves the session open.
    this.home = await this.raw("GET", `${this.session}/window`);
    this.current = this.home;
  }

  // One command, as WebDriver answers it.
  async raw(method, path, body) {
    let response;
    let answer;
    try {
      response = await fetch(`${this.address}${path}`, {
        method, headers: { "Content-Type": "application/json; charset=utf-8" },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(kCommandTimeoutMs),
      });
      answer = await response.json();
    } catch (error) {
      if (error.name !== "TimeoutError") throw error;
      throw new Error(`WebKit's WebDriver gave no answer to ${method} ${path.replace(/^\/session\/[^/]+/, "")} ` +
                      `within ${kCommandTimeoutMs} ms (timed out)`);
    }
    if (answer.value && answer.value.error) {
      const error = new WebDriverError(answer.value.error, answer.value.message);
      // A page process that went down says why only on the browser's standard error.
      if (/crash|parse script result/i.test(answer.value.message ?? "")) {
        const said = (this.driverErrors?.() ?? "").split("\n").filter((line) => /CRASH|WARNING|ERROR|\(EE\)/.test(line) &&
                                                                          !/D-Bus/.test(line));
        if (said.length > 0) error.message += `\nthe browser said:\n${said.slice(-8).join("\n")}`;
      }
      throw error;
    }
    return answer.value;
  }

  // Commands run one at a time in the order asked, each in its page's window.
  command(handle, method, path, body) {
    const run = async () => {
      if (handle !== null && this.current !== handle) {
        await this.raw("POST", `${this.session}/window`, { handle });
        this.current = handle;
      }
      return this.raw(method, `${this.session}${path}`, body);
    };
    const result = this.queue.then(run);
    this.queue = result.catch(() => {});
    return result;
  }

  currentPage() {
    return this.pages.get(this.current) ?? null;
  }

  // A window of its own: the MiniBrowser's tabs opened by the driver stay hidden, their frames
  // held back.
  async newPage() {
    const { handle } = await this.command(this.home, "POST", "/window/new", { type: "window" });
    // A puppeteer method the page lacks fails saying so, not as "not a function".
    const page = new Proxy(new WebDriverPage(this, handle), {
      get(target, property, receiver) {
        if (typeof property !== "string" || property in target || kNotMethods.has(property) ||
            property.startsWith("kazootron") || property.startsWith("_")) {
          return Reflect.get(target, property, receiver);
        }
        return () => {
          throw new Error(`page.${property}() is puppeteer's, which WebKit's WebDriver page here does not give`);
        };
      },
    });
    this.pages.set(handle, page);
    return describeTimeouts(page);
  }

  async close() {
    if (this.session) await this.raw("DELETE", this.session).catch(() => {});
    if (this.proxy) await this.proxy.close();
  }
}

class WebDriverKeyboard {
  constructor(page) {
    this.page = page;
  }

  keys(actions) {
    return this.page.actions([{ type: "key", id: "keyboard", actions }]);
  }

  down(key) {
    return this.keys([{ type: "keyDown", value: keyCode(key) }]);
  }

  up(key) {
    return this.keys([{ type: "keyUp", value: keyCode(key) }]);
  }

  press(key) {
    const value = keyCode(key);
    return this.keys([{ type: "keyDown", value }, { type: "keyUp", value }]);
  }

  type(text) {
    return this.keys([...text].flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]));
  }
}

class WebDriverElement {
  constructor(page, reference) {
    this.page = page;
    this.reference = reference;
    this.id = reference["element-6066-11e4-a52e-4f735466cecf"];
  }

  click() {
    return this.page.run("POST", `/element/${this.id}/click`, {});
  }

  uploadFile(...paths) {
    return this.page.run("POST", `/element/${this.id}/value`, { text: paths.join("\n") });
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, this.reference, ...args);
  }
}

export class WebDriverPage {
  constructor(browser, handle) {
    this.browserOfPage = browser;
    this.handle = handle;
    this.kazootronEngine = "webkit";
    this.kazootronDownloads = browser.downloads;
    this.keyboard = new WebDriverKeyboard(this);
    this.touchscreen = { tap: (x, y) => this.pointer("touch", x, y) };
    this.mouse = {
      click: (x, y) => this.pointer("mouse", x, y),
      move: (x, y) => this.pointerActions("mouse", [{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" }]),
      down: () => this.pointerActions("mouse", [{ type: "pointerDown", button: 0 }]),
      up: () => this.pointerActions("mouse", [{ type: "pointerUp", button: 0 }]),
    };
    this.lastUrl = "about:blank";
    this.lastViewport = null;
    this.listeners = { pageerror: [], request: [] };
    this.earlyScripts = [kPageHooksScript];
    this.intercepting = false;
    this.offline = false;
    this.closed = false;
    // Whether the page's service worker may keep the release: only where a test asks, since a
    // page the worker serves comes through no proxy that could put the early scripts in.
    this.keepsServiceWorkers = false;
  }

  keepServiceWorkers() {
    this.keepsServiceWorkers = true;
  }

  run(method, path, body) {
    if (this.closed) return Promise.reject(new Error("the page is closed"));
    return this.browserOfPage.command(this.handle, method, path, body);
  }

  browser() {
    return this.browserOfPage;
  }

  on(event, listener) {
    (this.listeners[event] ??= []).push(listener);
    return this;
  }

  off(event, listener) {
    this.listeners[event] = (this.listeners[event] ?? []).filter((known) => known !== listener);
    return this;
  }

  async evaluateOnNewDocument(script, ...args) {
    this.earlyScripts.push(typeof script === "function" ? `(${script})(...${JSON.stringify(args)});` : script);
  }

  // The tab's time zone is the browser's, started in UTC.
  async emulateTimezone(zone) {
    if (zone !== "UTC") throw new Error(`WebKit's pages are in UTC, not ${zone}`);
  }

  async setRequestInterception(on) {
    this.intercepting = on;
  }

  // Offline, every request of the page fails as with no network, at the proxy.
  async setOfflineMode(on) {
    this.offline = on;
  }

  // Where the tests' server is asked through the proxy, the address is left as it is.
  async goto(url) {
    await this.run("POST", "/url", { url });
    this.lastUrl = url;
    await this.hookPageWithoutHooks();
  }

  // A page from disk, or one its service worker served, comes through no proxy that could put
  // the early scripts in: the tests' hooks go in once it has loaded, and ask it for its parts.
  async hookPageWithoutHooks() {
    const unhooked = this.lastUrl.startsWith("file:") ||
                     (this.keepsServiceWorkers && await this.evaluate(() => window.kazootron === undefined));
    if (unhooked) await this.evaluate(new Function(kPageHooksScript));
  }

  async reload() {
    await this.run("POST", "/refresh", {});
    await this.hookPageWithoutHooks();
  }

  // As puppeteer's, at once: the address the page was last seen at.
  url() {
    return this.lastUrl;
  }

  title() {
    return this.evaluate(() => document.title);
  }

  content() {
    return this.evaluate(() => document.documentElement.outerHTML);
  }

  // As a browser shows one tab of a window: the browser's other pages are minimized, hidden
  // to their scripts as a tab behind another is, and this one is restored.
  async bringToFront() {
    for (const page of this.browserOfPage.pages.values()) {
      if (page !== this && !page.closed) await page.run("POST", "/window/minimize", {});
    }
    await this.run("POST", "/window/rect", {});
    await this.waitForFunction(() => document.visibilityState === "visible", { timeout: 5000 });
  }

  async close() {
    if (this.closed) return;
    await this.run("DELETE", "/window").catch(() => {});
    this.closed = true;
    const browser = this.browserOfPage;
    browser.pages.delete(this.handle);
    if (browser.current === this.handle) browser.current = null;
  }

  isClosed() {
    return this.closed;
  }

  // Runs the function in the page, awaiting what it returns, as puppeteer's evaluate does; the
  // page's errors since the last call go to the "pageerror" listeners.
  async evaluate(fn, ...args) {
    const body = typeof fn === "function" ? `(${fn})` : `(() => (${fn}))`;
    const script = `
      const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, -1);
      const drained = () => { const errors = window.__kazootronPageErrors || []; window.__kazootronPageErrors = []; return errors; };
      Promise.resolve().then(() => ${body}.apply(null, args)).then(
        (value) => done({ value: value === undefined ? null : value, errors: drained(), url: location.href }),
        (error) => done({ thrown: String((error && error.stack) || error), errors: drained(), url: location.href }));`;
    const answer = await this.run("POST", "/execute/async", { script, args });
    if (answer.url) this.lastUrl = answer.url;
    for (const message of answer.errors ?? []) {
      for (const listener of this.listeners.pageerror) listener(new Error(message));
    }
    if (answer.thrown !== undefined) throw new Error(`in the page: ${answer.thrown}`);
    return answer.value;
  }

  // Until the function is true in the page; a page loading meanwhile is waited for.
  async waitForFunction(fn, options = {}, ...args) {
    const timeout = options.timeout ?? kCallTimeoutMs;
    const deadline = Date.now() + timeout;
    let lastError = null;
    for (;;) {
      try {
        const value = await this.evaluate(fn, ...args);
        // As puppeteer's: a handle on the value that came true.
        if (value) return { jsonValue: async () => value, dispose: async () => {} };
        lastError = null;
      } catch (error) {
        lastError = error;
      }
      if (Date.now() > deadline) {
        throw new Error(`waiting for ${String(fn).slice(0, 120)} failed: timeout ${timeout} ms exceeded` +
                        (lastError ? ` (${lastError.message})` : ""));
      }
      await pause(typeof options.polling === "number" ? options.polling : 30);
    }
  }

  // Until a new document has loaded in the page.
  async waitForNavigation({ timeout = kCallTimeoutMs } = {}) {
    const mark = `${Date.now()}-${Math.random()}`;
    await this.evaluate((value) => { window.__kazootronDocumentMark = value; }, mark);
    await this.waitForFunction((value) => window.__kazootronDocumentMark !== value &&
                                           document.readyState === "complete", { timeout }, mark);
    await this.hookPageWithoutHooks();
  }

  async $(selector) {
    try {
      const reference = await this.run("POST", "/element", { using: "css selector", value: selector });
      return new WebDriverElement(this, reference);
    } catch (error) {
      if (error.error === "no such element") return null;
      throw error;
    }
  }

  async $eval(selector, fn, ...args) {
    const found = await this.evaluate((wanted, source, ...rest) => {
      const element = document.querySelector(wanted);
      if (!element) return { missing: true };
      return Promise.resolve((0, eval)(`(${source})`)(element, ...rest)).then((value) => ({ value }));
    }, selector, String(fn), ...args);
    if (found.missing) throw new Error(`no element matches ${selector}`);
    return found.value ?? undefined;
  }

  async click(selector) {
    const element = await this.$(selector);
    if (!element) throw new Error(`no element matches ${selector}`);
    try {
      await element.click();
    } catch (error) {
      if (!/click intercepted/.test(error.message)) throw error;
      // WebDriver refuses to click an element under another (the screen under its hidden text
      // area); puppeteer clicks at its middle whatever is on top, and so does the mouse here.
      await this.pointerActions("mouse", [
        { type: "pointerMove", x: 0, y: 0, origin: element.reference },
        { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }]);
    }
  }

  actions(sources) {
    return this.run("POST", "/actions", { actions: sources });
  }

  pointerActions(pointerType, actions) {
    return this.actions([{ type: "pointer", id: pointerType, parameters: { pointerType }, actions }]);
  }

  pointer(pointerType, x, y) {
    return this.pointerActions(pointerType, [
      { type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
      { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }]);
  }

  async waitForSelector(selector, { timeout = kCallTimeoutMs } = {}) {
    await this.waitForFunction((wanted) => document.querySelector(wanted) !== null, { timeout }, selector);
    return this.$(selector);
  }

  async focus(selector) {
    await this.$eval(selector, (element) => element.focus());
  }

  async type(selector, text) {
    await this.focus(selector);
    await this.keyboard.type(text);
  }

  // The window's content area to this size; WebDriver sets the whole window's.
  async setViewport({ width, height, deviceScaleFactor = 1 }) {
    if (deviceScaleFactor !== 1) {
      throw new Error(`WebKit: W3C WebDriver cannot change the device pixel ratio (asked for ${deviceScaleFactor})`);
    }
    this.lastViewport = { width, height };
    // A window asked for less than its smallest size (the MiniBrowser's is some 450 pixels
    // wide) stays at that, as a browser's window on a phone-sized display would.
    for (let attempt = 0; attempt < 3; ++attempt) {
      const inner = await this.settledInnerSize();
      if (inner[0] === width && inner[1] === height) return;
      const outer = await this.run("GET", "/window/rect");
      await this.run("POST", "/window/rect", { width: Math.max(1, Math.round(outer.width + width - inner[0])),
                                               height: Math.max(1, Math.round(outer.height + height - inner[1])) });
    }
  }

  // The content area's size once a resize under way has ended: the same in two readings in a
  // row, a moment apart. (Read while the window is still changing, it is neither size.)
  async settledInnerSize() {
    const read = () => this.evaluate(() => [window.innerWidth, window.innerHeight]);
    let last = await read();
    for (let reading = 0; reading < 100; ++reading) {
      await pause(20);
      const now = await read();
      if (now[0] === last[0] && now[1] === last[1]) return now;
      last = now;
    }
    throw new Error(`WebKit's window kept changing its size: last ${last.join("x")}`);
  }

  // As puppeteer's, at once: the size last set, or null.
  viewport() {
    return this.lastViewport;
  }

  async screenshot({ path } = {}) {
    if (!this.browserOfPage.screenshots) {
      throw new Error("WebKit drawn without compositing takes no screenshots: launch it with { screenshots: true }");
    }
    const png = Buffer.from(await this.run("GET", "/screenshot"), "base64");
    if (path) writeFileSync(path, png);
    return png;
  }
}

// The policy with the nonce added to where it says which scripts run (script-src, else
// default-src, which stands for it).
function policyWithNonce(policy, nonce) {
  const directives = policy.split(";").map((directive) => directive.trim());
  const which = directives.some((directive) => directive.startsWith("script-src ")) ? "script-src " : "default-src ";
  return directives.map((directive) => (directive.startsWith(which) ? `${directive} 'nonce-${nonce}'` : directive))
    .join("; ");
}

// The browser's HTTP proxy: each request, as the driver's current page would see it.
async function startProxy(browser) {
  const server = createServer((incoming, outgoing) => {
    const page = browser.currentPage();
    const url = incoming.url;
    let settled = false;
    const request = {
      url: () => url,
      method: () => incoming.method,
      headers: () => incoming.headers,
      continue: () => {
        if (settled) return;
        settled = true;
        forward(incoming, outgoing, page);
      },
      respond: ({ status = 200, contentType, headers = {}, body = "" }) => {
        if (settled) return;
        settled = true;
        const bytes = Buffer.from(body);
        outgoing.writeHead(status, { ...headers, ...(contentType ? { "Content-Type": contentType } : {}),
                                     "Content-Length": bytes.length });
        outgoing.end(bytes);
      },
      abort: () => {
        if (settled) return;
        settled = true;
        outgoing.destroy();
      },
    };
    if (page && page.offline) return request.abort();
    const listeners = page && page.intercepting ? page.listeners.request : [];
    if (listeners.length === 0) return request.continue();
    for (const listener of listeners) listener(request);
  });
  server.on("connect", (incoming, socket) => socket.end("HTTP/1.1 405 Not Allowed\r\n\r\n"));
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    port: server.address().port,
    close: () => new Promise((resolve) => {
      server.closeAllConnections?.();
      server.close(resolve);
    }),
  };
}

// Passes the request on; an HTML answer gets the error catcher and the page's early scripts at
// its head, also one that the page's service worker fetches to answer a page's opening. For a
// page that keeps its service worker, the page's file as the worker keeps it (fetched by a
// script, by its own name) passes as the site sent it: the worker checks its bytes against the
// release's, and keeps none if they differ, as it does for every other page.
function forward(incoming, outgoing, page) {
  const target = new URL(incoming.url);
  const headers = { ...incoming.headers };
  delete headers["proxy-connection"];
  const fetchMode = incoming.headers["sec-fetch-mode"];
  const keptByTheWorker = page?.keepsServiceWorkers && fetchMode !== undefined && fetchMode !== "navigate" &&
                          target.pathname.endsWith("/index.html") && target.search === "";
  const opensAPage = !keptByTheWorker;
  const upstream = httpRequest({ hostname: target.hostname, port: target.port || 80,
                                 path: target.pathname + target.search, method: incoming.method, headers },
                               (answer) => {
    const type = answer.headers["content-type"] ?? "";
    if (!type.startsWith("text/html") || !opensAPage) {
      outgoing.writeHead(answer.statusCode, answer.headers);
      // A browser that stops reading an answer (a fetch the page cancelled) closes its side;
      // the server's side is closed with it, so the server stops sending as it would without us.
      outgoing.on("close", () => {
        if (!answer.complete) upstream.destroy();
      });
      answer.pipe(outgoing);
      return;
    }
    const chunks = [];
    answer.on("data", (chunk) => chunks.push(chunk));
    answer.on("end", () => {
      let html = Buffer.concat(chunks);
      if (answer.headers["content-encoding"] === "gzip") html = gunzipSync(html);
      // Under a content policy, the tests' own early scripts carry a nonce that the policy is
      // given for them alone: the page's own are held to the policy as the server sent it.
      const policy = answer.headers["content-security-policy"];
      const nonce = policy ? randomBytes(16).toString("base64") : null;
      const scripts = [kErrorCatcher, ...(page ? page.earlyScripts : [])]
        .map((script) => `<script${nonce ? ` nonce="${nonce}"` : ""}>${script}</script>`).join("");
      let text = html.toString("utf8");
      const head = text.search(/<head(\s[^>]*)?>/i);
      if (head >= 0) {
        const end = text.indexOf(">", head) + 1;
        text = text.slice(0, end) + scripts + text.slice(end);
      } else {
        text = scripts + text;
      }
      const body = Buffer.from(text, "utf8");
      const { "content-encoding": _encoding, "content-length": _length, ...rest } = answer.headers;
      if (policy) rest["content-security-policy"] = policyWithNonce(policy, nonce);
      outgoing.writeHead(answer.statusCode, { ...rest, "Content-Length": body.length });
      outgoing.end(body);
    });
  });
  upstream.on("error", (error) => {
    if (!outgoing.headersSent) outgoing.writeHead(502, { "Content-Type": "text/plain" });
    outgoing.end(`the proxy could not reach ${target.host}: ${error.message}`);
  });
  incoming.pipe(upstream);
}
