// The three browser engines the web edition is played in: Chromium and Firefox driven by
// puppeteer-core (Chromium over its DevTools protocol, Firefox over WebDriver BiDi), and
// WebKit's MiniBrowser driven over plain W3C WebDriver on a virtual X display. All come from
// Debian's packages; nothing here downloads a browser.
//
// A test file runs in the engine KAZOOTRON_BROWSER names (CTest sets it for each engine's
// copy of the test), Chromium where nothing does.
import { existsSync } from "node:fs";

export const kEngineNames = ["chromium", "firefox", "webkit"];

const kWebKitDirectory = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1";

export const kEngines = {
  chromium: {
    name: "chromium",
    executable: process.env.KAZOOTRON_CHROMIUM ?? "/usr/bin/chromium",
    parts: { Chromium: "chromium" },
    lacks: {},
  },
  firefox: {
    name: "firefox",
    executable: process.env.KAZOOTRON_FIREFOX ?? "/usr/bin/firefox-esr",
    parts: { Firefox: "firefox-esr" },
    // What puppeteer does only over Chromium's DevTools protocol; a test that needs one of
    // these skips that case here and says why.
    lacks: {
      cdp: "Firefox speaks WebDriver BiDi, not Chromium's DevTools protocol",
      mediaFeatures: "puppeteer emulates media features only over Chromium's DevTools protocol",
      touchPoints: "WebDriver BiDi taps with touch events, but cannot give Firefox a touch screen " +
                   "(navigator.maxTouchPoints stays 0, no ontouchstart)",
      keyboardLock: "Firefox has no Keyboard Lock API: in fullscreen, Escape stays the browser's",
      layoutShifts: "Firefox reports no layout shifts (the Layout Instability API is Chromium's)",
    },
  },
  webkit: {
    name: "webkit",
    executable: process.env.KAZOOTRON_WEBKIT_DRIVER ?? "/usr/bin/WebKitWebDriver",
    browser: process.env.KAZOOTRON_MINIBROWSER ?? `${kWebKitDirectory}/MiniBrowser`,
    display: process.env.KAZOOTRON_XVFB ?? "/usr/bin/Xvfb",
    parts: { "WebKit's WebDriver": "webkit2gtk-driver", "WebKit's MiniBrowser": "webkit2gtk-driver",
             Xvfb: "xvfb" },
    // What plain WebDriver cannot ask of the browser.
    lacks: {
      cdp: "WebKit speaks W3C WebDriver, not Chromium's DevTools protocol",
      mediaFeatures: "W3C WebDriver cannot emulate media features",
      touchPoints: "W3C WebDriver cannot give WebKit a touch screen " +
                   "(navigator.maxTouchPoints stays 0, no ontouchstart)",
      touchEvents: "W3C WebDriver's taps reach WebKitGTK as a mouse's: pointerType \"mouse\", no touch events",
      backPressure: "WebKitGTK takes in a response as fast as the server sends it, read or not, and " +
                    "a fetch the page aborts does not always stop: how much goes out is a race",
      fileChooser: "W3C WebDriver cannot catch or put away the file chooser a file input opens",
      deviceScale: "W3C WebDriver cannot change the device pixel ratio of WebKit's pages",
      keyboardLock: "WebKit has no Keyboard Lock API: in fullscreen, Escape stays the browser's",
      layoutShifts: "WebKit reports no layout shifts (the Layout Instability API is Chromium's)",
      onLineFlag: "W3C WebDriver cannot tell WebKit the network is gone; offline, its requests fail " +
                  "at the tests' proxy but navigator.onLine stays true",
      browserContexts: "W3C WebDriver drives one WebKit session, with no fresh context of its own " +
                       "storage and service workers to open",
      scriptsOff: "W3C WebDriver cannot turn a page's scripts off",
    },
  },
};

// Headless Firefox has a sound device only through a sound server: the tests give each Firefox
// a PulseAudio server of its own with a null sink (browser.mjs). Without PulseAudio its
// AudioContext never leaves "suspended", which the install step provides against: there the
// sound tests skip, and in CI fail.
const kSoundServer = "/usr/bin/pulseaudio";
export const kSoundServerPrograms = [kSoundServer, "/usr/bin/pactl"];
if (!kSoundServerPrograms.every((program) => existsSync(program))) {
  kEngines.firefox.lacks.audioOutput = "headless Firefox has no sound device without PulseAudio (Debian: " +
                                       "pulseaudio pulseaudio-utils), so an AudioContext never leaves \"suspended\"";
  kEngines.firefox.installable = ["audioOutput"];
}

export function engineNamed(name) {
  const engine = kEngines[name];
  if (!engine) throw new Error(`no browser engine "${name}" (one of ${kEngineNames.join(", ")})`);
  return engine;
}

// The engine this test file runs in.
export const kEngine = engineNamed(process.env.KAZOOTRON_BROWSER ?? "chromium");

// What is missing on this machine to run the engine, as words for a skip message.
export function missingFor(engine = kEngine) {
  const files = [engine.executable, engine.browser, engine.display].filter(Boolean);
  const names = Object.entries(engine.parts);
  return files.flatMap((file, index) =>
    existsSync(file) ? [] : [`${names[index][0]} at ${file} (Debian: ${names[index][1]})`]);
}

// For node:test's skip option: the reason this engine cannot do the named thing, or false.
//   test("a tap ...", { skip: engineLacks("touch") }, async () => { ... });
export function engineLacks(feature, engine = kEngine) {
  const reason = engine.lacks[feature];
  if (!reason) return false;
  // What the install step provides is missing only where it went wrong: in CI that fails.
  if ((engine.installable ?? []).includes(feature) && process.env.CI === "true") {
    console.log(`failed in ${engine.name} (CI): ${reason}`);
    process.exit(1);
  }
  console.log(`skipped in ${engine.name}: ${reason}`);
  return `${engine.name}: ${reason}`;
}
