// Recordings for the browser tests: served to the page from its own site under /recordings/,
// saved by its download button into a folder, and the terminal edition's reading of them.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const kGoldenDirectory = join(import.meta.dirname, "../../../golden");

const kNewTabDocument = "data:,";

// Answers the page's requests for /recordings/NAME with these files (name to text); a name not
// there is a 404. Every address the page asked for is kept in `requested`.
export async function serveRecordings(page, files) {
  const requested = [];
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    const url = new URL(request.url());
    // Firefox's new tab begins with an empty document of its own, which is no fetch of the page's.
    if (url.href !== kNewTabDocument) requested.push(url.href);
    if (!url.pathname.startsWith("/recordings/")) {
      request.continue();
      return;
    }
    const name = decodeURIComponent(url.pathname.slice("/recordings/".length));
    if (Object.hasOwn(files, name)) {
      request.respond({ status: 200, contentType: "text/plain", body: files[name] });
    } else {
      request.respond({ status: 404, contentType: "text/plain", body: "not found" });
    }
  });
  return requested;
}

// The page's downloads go into a folder; `next` waits for the one file to be whole there, as
// the browser says: Chromium when its protocol reports the download completed (it puts an empty
// file of the final name beside the one it writes), Firefox and WebKit when the file they write
// under a name of their own has been renamed to the final one. Chromium is told the folder for
// this page; Firefox and WebKit save into their browser's download folder, set when it started.
export async function catchDownloads(page) {
  let folder;
  let completed = null;
  if ((page.kazootronEngine ?? "chromium") === "chromium") {
    folder = mkdtempSync(join(tmpdir(), "kazootron-downloads-"));
    const cdp = await page.createCDPSession();
    const names = new Map();
    completed = [];
    cdp.on("Browser.downloadWillBegin", ({ guid, suggestedFilename }) => names.set(guid, suggestedFilename));
    cdp.on("Browser.downloadProgress", ({ guid, state }) => {
      if (state === "completed") completed.push(names.get(guid));
    });
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, eventsEnabled: true });
  } else {
    folder = page.kazootronDownloads;
  }
  const seen = new Set(readdirSync(folder));
  // A download still being written: Firefox's .part, WebKit's .download.
  const partial = (name) => /\.(crdownload|part|download|wkdownload)$/.test(name);
  const finished = () => {
    if (completed !== null) return completed.filter((name) => !seen.has(name));
    const names = readdirSync(folder);
    return names.filter((name) => !seen.has(name) && !partial(name) &&
                                  !["part", "download", "wkdownload"].some((ending) => names.includes(`${name}.${ending}`)));
  };
  return {
    folder,
    async next(timeoutMs = 10000) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const done = finished();
        if (done.length > 0) return join(folder, done[0]);
        if (Date.now() > deadline) {
          throw new Error(`no download completed in ${folder} within ${timeoutMs} ms (there: ${readdirSync(folder).join(", ")})`);
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    },
  };
}

// The terminal edition's reading of a recording file, run where the file is so that its
// message names it as the page does: the final screen of its replay, or the one line that
// refused it or stopped its replay, as both editions word it.
export function replayedOnTheTestBackEnd(folder, name) {
  const program = process.env.KAZOOTRON_EXPECTED_SCREEN;
  if (!program) throw new Error("KAZOOTRON_EXPECTED_SCREEN names no program");
  try {
    const output = execFileSync(program, ["replay", name], { cwd: folder, encoding: "utf8",
                                                              stdio: ["ignore", "pipe", "pipe"] });
    return { screen: JSON.parse(output) };
  } catch (error) {
    if (error.status === 1) return { message: error.stderr.trim() };
    throw error;
  }
}

// A final screen as the golden files keep it (glyph rows, then foreground and background
// colours a character a cell, for rows 1 to 24), in the page's shape.
export function goldenScreen(name) {
  const lines = readFileSync(join(kGoldenDirectory, name), "utf8").split("\n");
  const section = (title) => {
    const start = lines.indexOf(`${title}:`) + 1;
    assertFound(start > 0, `${name} has no ${title}`);
    return lines.slice(start, start + 24);
  };
  const colours = (rows) => rows.map((row) => [...row].map((digit) => parseInt(digit, 32)));
  return { text: section("glyphs"), foreground: colours(section("colours")),
           background: colours(section("backgrounds")) };
}

function assertFound(found, what) {
  if (!found) throw new Error(what);
}

export function goldenRecordingPath() {
  const path = join(kGoldenDirectory, "whole_game.kzr");
  assertFound(existsSync(path), `${path} is missing`);
  return path;
}
