// Key to tone as a player hears it, in Chromium, Firefox and WebKit, each in a window on a
// virtual display playing into a real audio server (a PulseAudio null sink, null_sink.mjs):
// from the key's event on the page to the first sample of its tone at the sink. In the battle
// each "Press any key to view results" key sounds the turn's tone at once; each is pressed after
// a rest, as a player who reads the screen leaves the game. Beside it, the engine's floor: a
// square wave started from a key handler on a running AudioContext on a bare page, measured
// the same way, which no page can beat.
//
//   node bench/audible_key_to_tone.mjs [ENGINE...]
//
// prints its figures as web_bench.mjs does (which runs it too).
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { createServer } from "node:http";

import { launchBrowser } from "../tests/editions/web/support/browser.mjs";
import { engineNamed, kEngineNames, missingFor } from "../tests/editions/web/support/engines.mjs";
import { GamePage, kWebDist, showsNamePrompt } from "../tests/editions/web/support/game_page.mjs";
import { serveFolder } from "../tests/editions/web/support/static_server.mjs";
import { startXvfb } from "../tests/editions/web/support/webdriver.mjs";
import { keyToToneMs, startNullSink } from "./null_sink.mjs";

const kKeys = 12;
const kRestBeforeKeyMs = 1500;
const kAboveFloorMs = 10;
const kWorstMs = 50;
const kCpuSeconds = 5;
const kAudioPrograms = [{ path: "/usr/bin/pulseaudio", part: "pulseaudio" },
                        { path: "/usr/bin/parec", part: "pulseaudio-utils" }];

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The bare page: its first key opens the output as the game's does, every later one starts a
// square wave at once.
const kFloorPage = `<!doctype html><meta charset="utf-8"><title>floor</title><body><script>
window.keys = [];
let context = null;
addEventListener("keydown", (event) => {
  if (!context) {
    context = new AudioContext({ sampleRate: 48000, latencyHint: 0 });
    context.resume();
    window.context = context;
    return;
  }
  if (context.state !== "running") return;
  const wave = new OscillatorNode(context, { type: "square", frequency: 440 });
  const gain = new GainNode(context, { gain: 0.3 });
  wave.connect(gain).connect(context.destination);
  wave.start();
  wave.stop(context.currentTime + 0.1);
  window.keys.push(event.timeStamp);
});
</script>`;

function serveFloorPage() {
  const server = createServer((request, response) => {
    response.writeHead(200, { "content-type": "text/html; charset=utf-8" });
    response.end(kFloorPage);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((closed) => { server.close(closed); server.closeAllConnections(); }),
  })));
}

// A page's moment (ms on its performance clock) on the wall clock.
const onWallClock = (page, pageMs) => page.evaluate((ms) => performance.timeOrigin + ms, pageMs);

// The CPU seconds used so far by the processes this benchmark started: the browser's, the
// driver's, the audio server's and the virtual display's.
function cpuSecondsOfOurs() {
  const ticksPerSecond = 100;
  const parents = new Map();
  const seconds = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      seconds.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
    } catch {
      // gone meanwhile
    }
  }
  const ours = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) if (at === process.pid) return true;
    return false;
  };
  let total = 0;
  for (const [pid, used] of seconds) if (pid !== process.pid && ours(pid)) total += used;
  return total;
}

async function cpuShare() {
  const before = cpuSecondsOfOurs();
  await pause(kCpuSeconds * 1000);
  return ((cpuSecondsOfOurs() - before) / kCpuSeconds) * 100;
}

// Plays the battle to each "Press any key to view results", rests, presses and returns each
// key's moment on the wall clock.
async function battleKeys(game) {
  const keys = [];
  await game.press("Enter");
  while (keys.length < kKeys) {
    const screen = await game.waitForKeyWait(() => true, 60000);
    if (showsNamePrompt(screen)) {
      await game.typeLine("Bob");
      continue;
    }
    if (screen.text.some((row) => row.includes("What colour is your bean? "))) {
      await game.typeLine("green");
      continue;
    }
    if (!screen.text[17].includes("Press any key to view results")) {
      await game.press("Space");
      continue;
    }
    await pause(kRestBeforeKeyMs);
    const before = await game.page.evaluate(() => window.kazootron.lastKeyAt);
    await game.press("Space");
    const handle = await game.page.waitForFunction(
      (earlier) => window.kazootron.lastKeyAt !== earlier && window.kazootron.lastKeyAt, { timeout: 5000 }, before);
    keys.push(await onWallClock(game.page, await handle.jsonValue()));
  }
  await pause(500);  // the last tone reaches the sink
  return keys;
}

// The game's output has played the title and the battle's first tones before its first
// measured key; the floor's plays as many first, unmeasured.
const kFloorWarmUpKeys = 3;

async function floorKeys(page) {
  await page.keyboard.press("KeyA");
  await page.waitForFunction(() => window.context && window.context.state === "running", { timeout: 10000 });
  for (let key = 0; key < kFloorWarmUpKeys + kKeys; ++key) {
    await pause(kRestBeforeKeyMs);
    await page.keyboard.press("KeyA");
    await page.waitForFunction((count) => window.keys.length > count, { timeout: 5000 }, key);
  }
  await pause(500);
  const keys = (await page.evaluate(() => window.keys)).slice(kFloorWarmUpKeys);
  return Promise.all(keys.map((key) => onWallClock(page, key)));
}

function summary(capture, keys) {
  const latencies = keys.map((key) => keyToToneMs(capture, key));
  const heard = latencies.filter((latency) => latency !== null);
  if (heard.length === 0) return null;
  return { median: median(heard), worst: Math.max(...heard), heard: heard.length, pressed: keys.length };
}

// Each in a browser of its own: WebKit gives the first AudioContext of a session a shorter
// output than the next ones (11 ms against 27 here), and the floor and the game each get a first.
async function inOwnBrowser(engine, measure) {
  const launched = await launchBrowser(engine, { headless: false });
  try {
    return await measure(launched.browser);
  } finally {
    await launched.close();
  }
}

async function measureEngine(engine, sink, gameUrl, floorUrl) {
  const floor = await inOwnBrowser(engine, async (browser) => {
    const page = await browser.newPage();
    await page.goto(floorUrl);
    const capture = sink.startCapture();
    const keys = await floorKeys(page);
    return summary(await capture.stop(), keys);
  });
  return inOwnBrowser(engine, async (browser) => {
    const game = await GamePage.open({ url: gameUrl, browser });
    const capture = sink.startCapture();
    const keys = await battleKeys(game);
    const heard = summary(await capture.stop(), keys);
    // What the output costs while the game waits: the CPU of the browser and the audio server
    // with the page's output running, and with it at rest.
    await pause(1000);  // the last key's work done
    const running = await game.page.evaluate(() => window.Module.page.sound.context.state);
    const runningShare = await cpuShare();
    await game.page.evaluate(() => window.Module.page.sound.context.suspend());
    const restingShare = await cpuShare();
    return { floor, heard, running, runningShare, restingShare };
  });
}

export async function measureAudibleKeyToTone(figure, engineNames = kEngineNames) {
  const missing = kAudioPrograms.filter(({ path }) => !existsSync(path));
  if (missing.length > 0) {
    const named = missing.map(({ path, part }) => `${path} (Debian: ${part})`).join(", ");
    figure(`key to tone at a null sink: missing ${named}`, "-", "", false);
    return;
  }
  const xvfb = await startXvfb();
  const sink = await startNullSink();
  const savedEnv = { ...process.env };
  // Every browser started from here plays into the sink, on the display.
  Object.assign(process.env, sink.env, { DISPLAY: xvfb.display });
  const gameServer = await serveFolder(kWebDist);
  const floorServer = await serveFloorPage();
  try {
    for (const name of engineNames) {
      const engine = engineNamed(name);
      const lacking = missingFor(engine);
      if (lacking.length > 0) {
        figure(`${name}: key to tone at a null sink: missing ${lacking.join(", ")}`, "-", "", false);
        continue;
      }
      let result;
      try {
        result = await measureEngine(engine, sink, gameServer.url, floorServer.url);
      } catch (error) {
        figure(`${name}: key to tone at a null sink failed: ${error.message.split("\n")[0]}`, "-", "", false);
        continue;
      }
      const { floor, heard } = result;
      if (!floor || !heard) {
        figure(`${name}: key to tone at a null sink: ${floor ? "the game's" : "the floor's"} tones not heard`, "-", "",
               false);
        continue;
      }
      const limit = floor.median + kAboveFloorMs;
      const counted = (summary) => (summary.heard === summary.pressed ? `${summary.pressed}` : `${summary.heard} of ${summary.pressed}`);
      figure(`${name}: key to tone at the sink, median of ${counted(heard)}`,
             `${heard.median.toFixed(1)} ms (floor ${floor.median.toFixed(1)})`,
             `<= floor + ${kAboveFloorMs} ms`, heard.median <= limit);
      figure(`${name}: key to tone at the sink, worst`,
             `${heard.worst.toFixed(1)} ms (floor ${floor.worst.toFixed(1)})`, `<= ${kWorstMs} ms`,
             heard.worst <= kWorstMs);
      figure(`${name}: CPU waiting, output ${result.running} / at rest`,
             `${result.runningShare.toFixed(1)} % / ${result.restingShare.toFixed(1)} %`);
    }
  } finally {
    await floorServer.close();
    await gameServer.close();
    for (const name of Object.keys(process.env)) if (!(name in savedEnv)) delete process.env[name];
    Object.assign(process.env, savedEnv);
    await sink.close();
    await xvfb.close();
  }
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const figure = (name, value, limit = "", met = null) =>
    console.log(["figure", name, value, limit, met === null ? "-" : met ? "1" : "0"].join("\t"));
  await measureAudibleKeyToTone(figure, process.argv.length > 2 ? process.argv.slice(2) : kEngineNames);
}
