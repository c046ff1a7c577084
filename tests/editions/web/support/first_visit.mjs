// A first visit as it goes over the wire, for the first-visit test and the benchmark: the page
// served by scripts/web.sh's own server (its brotli copies) or by a host that gzips as it
// sends, through a proxy that counts each answer's bytes, until the page's service worker has
// kept the release.
import { spawn } from "node:child_process";
import { join } from "node:path";

import { GamePage, kWebDist } from "./game_page.mjs";
import { hostRelease } from "./hosting_server.mjs";
import { plainName } from "./release_names.mjs";
import { countTheWire } from "./wire_counter.mjs";

const kServer = join(import.meta.dirname, "../../../../scripts/lib/serve_release.py");

// scripts/web.sh's own server on a port of its own, used once it says where it serves.
export async function thePagesOwnServer(folder = kWebDist) {
  const server = spawn("python3", ["-u", kServer, "0", folder], { stdio: ["ignore", "pipe", "pipe"] });
  const url = await new Promise((resolve, reject) => {
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const port = said.match(/localhost:(\d+)\//)?.[1];
      if (port) resolve(`http://127.0.0.1:${port}/`);
    });
    server.on("exit", (status) => reject(new Error(`serve_release.py stopped (${status}) before it served: ${said}`)));
  });
  return { url, close: async () => { server.kill(); } };
}

// A host as HOSTING.txt asks for one, compressing as it sends with gzip at its usual level.
export const aGzipHost = (folder = kWebDist) => hostRelease(folder, { gzipLevel: 6 });

export const kFirstVisitServers = [
  { name: "the page's own server, brotli", serve: thePagesOwnServer, encoding: "br" },
  { name: "a host that gzips at level 6 as it sends", serve: aGzipHost, encoding: "gzip" },
];

// Waits until the page's worker has kept the release and taken over, and gives what it keeps.
const workerActive = (page) => page.evaluate(async () => {
  const timeout = new Promise((resolve, reject) =>
    setTimeout(() => reject(new Error("no service worker took over within 15 s")), 15000));
  const activated = (async () => {
    const worker = (await navigator.serviceWorker.ready).active;
    while (worker.state !== "activated") {
      await new Promise((resolve) => worker.addEventListener("statechange", resolve, { once: true }));
    }
    const kept = await caches.open((await caches.keys())[0]);
    return (await kept.keys()).map((request) => new URL(request.url).pathname.slice(1));
  })();
  return Promise.race([activated, timeout]);
});

// One first visit in `context` (a browser context of its own storage) to the server `serve`
// makes: every answer (its path, the file's plain name, status, encoding, header and body
// bytes) and the files the worker keeps.
export async function firstVisitOverTheWire(context, serve) {
  const server = await serve();
  const wire = await countTheWire(server.url);
  try {
    const game = await GamePage.open({ url: wire.url, browser: context });
    const kept = await workerActive(game.page);
    // The page by its name, whichever address it was asked for by.
    const fileOf = (path) => plainName(path.split("?")[0].replace(/\/$/, "/index.html"));
    const answers = wire.answers.map((answer) => ({ ...answer, file: fileOf(answer.path) }));
    await game.page.close();
    return { answers, kept };
  } finally {
    await wire.close();
    await server.close();
  }
}

export const bytesOf = (answers) => answers.reduce((sum, { headerBytes, bodyBytes }) => sum + headerBytes + bodyBytes, 0);
