// The web edition's benchmark figures, measured in Debian's headless Chromium on a local server:
// navigation to the first title frame, bytes transferred with gzip, a first visit's bytes on
// the wire file by file (brotli from the page's own server, gzip from a host that compresses
// as it sends), the page's work while the game waits for a key and for a paste of a megabyte,
// and the page's own sound path rendered offline; then key to tone as heard at a real audio
// server in all three engines (audible_key_to_tone.mjs). Run by the C++ bench
// (scripts/bench.sh), which prints the figures beside the terminal's and measures the rendered
// tones with its spectrum meter.
//
//   node bench/web_bench.mjs SAMPLES_FOLDER
//
// Prints one line per figure: "figure", name, value, limit and whether it is met (1, 0 or -),
// separated by tabs; writes each offline tone as raw 32-bit floats to SAMPLES_FOLDER/tone-HZ.f32.
import { writeFileSync } from "node:fs";
import { join } from "node:path";

import { launchBrowser } from "../tests/editions/web/support/browser.mjs";
import { measureAudibleKeyToTone } from "./audible_key_to_tone.mjs";
import { kEngines } from "../tests/editions/web/support/engines.mjs";
import { bytesOf, firstVisitOverTheWire, kFirstVisitServers } from "../tests/editions/web/support/first_visit.mjs";
import { GamePage, kWebDist, requirePrerequisites, showsNamePrompt } from "../tests/editions/web/support/game_page.mjs";
import { serveFolder } from "../tests/editions/web/support/static_server.mjs";

const kLoads = 10;
const kWaitMs = 3000;
const kToneFrequenciesHz = [1000, 5000, 9000, 10000];
const kToneSubTicks = 800;  // two seconds: the meter's 65536 samples after 8192 to settle
const kLargestBufferSamples = 4096;  // many buffer joins inside one tone

const samplesFolder = process.argv[2];
if (!samplesFolder) {
  console.error("usage: node bench/web_bench.mjs SAMPLES_FOLDER");
  process.exit(2);
}
// Chromium's figures, whichever engine KAZOOTRON_BROWSER names: they come over its DevTools protocol.
await requirePrerequisites({ engine: kEngines.chromium });

function figure(name, value, limit = "", met = null) {
  console.log(["figure", name, value, limit, met === null ? "-" : met ? "1" : "0"].join("\t"));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serveFolder(kWebDist);
const chromium = await launchBrowser(kEngines.chromium);
try {
  // Navigation to the first title frame: the page's own clock from the navigation's start to the
  // start screen, plus from the start key to the game's first frame (the time this script takes
  // to press the key is left out).
  const firstFrames = [];
  const transfers = [];
  for (let load = 0; load < kLoads; ++load) {
    const page = await chromium.browser.newPage();
    const network = await page.createCDPSession();
    await network.send("Network.enable");
    await network.send("Network.setCacheDisabled", { cacheDisabled: true });
    let transferred = 0;
    network.on("Network.loadingFinished", (event) => { transferred += event.encodedDataLength; });
    await page.goto(server.url);
    await page.waitForFunction(() => window.kazootron && window.kazootron.ready);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.kazootron.firstGameFrameAt !== null);
    const times = await page.evaluate(() => ({
      start: window.kazootron.startShownAt,
      toFrame: window.kazootron.firstGameFrameAt - window.kazootron.startedAt,
    }));
    firstFrames.push(times.start + times.toFrame);
    transfers.push(transferred);
    await page.close();
  }
  const firstFrame = median(firstFrames);
  figure(`first title frame, median of ${kLoads}`, `${firstFrame.toFixed(1)} ms`,
         "<= 300 ms", firstFrame <= 300);
  figure("first title frame, slowest", `${Math.max(...firstFrames).toFixed(1)} ms`);
  const kilobytes = Math.max(...transfers) / 1024;
  figure("transferred, gzip, no cache", `${kilobytes.toFixed(1)} KB`, "<= 400 KB", kilobytes <= 400);

  // A first visit as it goes over the wire until the worker has kept the release, file by
  // file, through the page's own server (brotli) and through a host that gzips as it sends.
  for (const { name, serve, encoding } of kFirstVisitServers) {
    const context = await chromium.browser.createBrowserContext();
    const { answers } = await firstVisitOverTheWire(context, serve);
    await context.close();
    for (const { file, encoding: sent, headerBytes, bodyBytes } of answers) {
      figure(`first visit, ${encoding}: ${file.slice(1)}`, `${bodyBytes} B ${sent} + ${headerBytes} B head`);
    }
    const total = bytesOf(answers);
    figure(`first visit, ${name}`, `${total} B in ${answers.length}`, "<= 80000 B", total <= 80000);
  }

  // Waiting for a key: animation frames asked for, cells drawn and the page's main-thread work
  // over a few seconds at the name prompt.
  const countAnimationFrames = (page) => page.evaluateOnNewDocument(() => {
    window.animationFramesAsked = 0;
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => { ++window.animationFramesAsked; return ask(callback); };
  });
  const game = await GamePage.open({ url: server.url, browser: chromium.browser, prepare: countAnimationFrames })
    .catch(() => null);
  if (game) {
    await game.press("Enter");
    await game.waitForKeyWait(showsNamePrompt);
    // From the start key to the prompt is the title's drawing and its tune, "Mf o2 l16 t200 c o3
    // c o2 b g a b o3 c p8 o1c": eight sixteenths of 30 sub-ticks at 200 a minute, each sounding
    // for 26 and silent for 3, and an eighth's pause of 60.
    const tune = await game.page.evaluate(() => ({
      lengthMs: window.kazootron.keyWaitClockMs - window.kazootron.startedClockMs,
      late: window.kazootron.lateSoundBuffers,
    }));
    const kTuneScoreMs = (8 * 29 + 60) * 2.5;
    const tuneLateMs = tune.lengthMs - kTuneScoreMs;
    figure("title on the page clock, beyond its tune", `${tuneLateMs.toFixed(1)} ms`, "<= 55 ms (a tick)",
           tuneLateMs <= 55);
    figure("sound buffers handed over after their time", String(tune.late), "0", tune.late === 0);
    await new Promise((resolve) => setTimeout(resolve, 1000));  // the tune's last edges have played
    const metrics = await game.page.createCDPSession();
    await metrics.send("Performance.enable");
    const taskSeconds = async () =>
      (await metrics.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
    const pageCounts = () => game.page.evaluate(() => ({
      frames: window.animationFramesAsked ?? 0,
      cells: window.kazootron.cellsDrawn,
      audio: window.Module.page.sound.context ? window.Module.page.sound.context.state : "none",
    }));
    const before = { tasks: await taskSeconds(), ...(await pageCounts()) };
    await new Promise((resolve) => setTimeout(resolve, kWaitMs));
    const after = { tasks: await taskSeconds(), ...(await pageCounts()) };
    const taskMsPerSecond = ((after.tasks - before.tasks) * 1000) / (kWaitMs / 1000);
    figure("waiting: animation frames asked", String(after.frames - before.frames),
           "0", after.frames === before.frames);
    figure("waiting: cells drawn", String(after.cells - before.cells), "0",
           after.cells === before.cells);
    // The metrics' own round trips are tasks too; a page that does nothing shows only those.
    figure("waiting: page main-thread tasks", `${taskMsPerSecond.toFixed(2)} ms/s`, "<= 1 ms/s",
           taskMsPerSecond <= 1);
    // Kept running for the next key's tone; it rests only after minutes without a key or tone.
    figure("waiting: audio output", after.audio, "running", after.audio === "running");

    // A paste of a megabyte at the name prompt: the main thread is held from the paste until
    // the page can run its next task, the game's echo of the 15 keys kept included. Characters
    // outside the code page make no key, so every one of them is handed over and looked at.
    const pasteMs = (text) => game.page.evaluate((kind) => {
      const data = new DataTransfer();
      data.setData("text/plain", kind === "letters" ? "a".repeat(1 << 20) : "\u4e2d".repeat(1 << 20));
      const start = performance.now();
      document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true }));
      return new Promise((resolve) => setTimeout(() => resolve(performance.now() - start), 0));
    }, text);
    const lettersMs = await pasteMs("letters");
    figure("1 MB paste of letters, main thread held", `${lettersMs.toFixed(1)} ms`, "<= 50 ms",
           lettersMs <= 50);
    const otherMs = await pasteMs("other");
    figure("1 MB paste outside code page, thread held", `${otherMs.toFixed(1)} ms`,
           "<= 50 ms", otherMs <= 50);
  } else {
    figure("waiting: the page did not load", "-", "0", false);
  }

  // The page's own sound path, offline: the synthesizer's buffers scheduled on an
  // OfflineAudioContext exactly as on the live one.
  const soundPage = await GamePage.open({ url: server.url, browser: chromium.browser });
  await soundPage.press("Enter");
  for (const frequencyHz of kToneFrequenciesHz) {
    const rendered = await soundPage.page.evaluate(
      (hz, subTicks, largest) => window.kazootron.renderToneOffline(hz, subTicks, largest),
      frequencyHz, kToneSubTicks, kLargestBufferSamples);
    const file = join(samplesFolder, `tone-${frequencyHz}.f32`);
    writeFileSync(file, Buffer.from(new Float32Array(rendered.samples).buffer));
    console.log(["tone", String(frequencyHz), String(rendered.sampleRateHz), file].join("\t"));
  }
} finally {
  await chromium.close();
  await server.close();
}
await measureAudibleKeyToTone(figure);
