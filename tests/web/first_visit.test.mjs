// A first visit is small: every byte that goes over the wire from the page's address until
// its service worker has kept the release, headers included, comes to at most its budget,
// through the page's own server (scripts/web.sh's, sending the brotli copies the build lays
// out) and through a host that gzips at level 6 as it sends, as HOSTING.txt says it may. The
// worker takes from the browser's cache what the page has just loaded: no file goes twice.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { bytesOf, firstVisitOverTheWire, kFirstVisitServers } from "./support/first_visit.mjs";
import { engineLacks, requirePrerequisites } from "./support/game_page.mjs";
import { plainName } from "./support/release_names.mjs";

// A fresh context for each server, with no worker and no cache of the other's: WebKit's
// driver opens none.
await requirePrerequisites({ needs: ["browserContexts"] });
// Each server's budget: what a visit carries now, with a kilobyte or two to spare.
const kLargestBytes = { br: 94000, gzip: 111000 };
let engine;
before(async () => { engine = await launchBrowser(); });
after(async () => { await engine.close(); });

for (const { name, serve, encoding } of kFirstVisitServers) {
  test(`a first visit through ${name} carries at most ${kLargestBytes[encoding]} bytes, each file once`,
       { skip: engineLacks("browserContexts") }, async () => {
    const context = await engine.browser.createBrowserContext();
    const { answers, kept } = await firstVisitOverTheWire(context, serve);
    await context.close();
    const figures = answers.map(({ file, status, encoding: sent, headerBytes, bodyBytes }) =>
      `${file} ${status} ${sent} ${headerBytes}+${bodyBytes}`).join(", ");
    const total = bytesOf(answers);
    console.log(`# ${name}: ${total} bytes in ${answers.length} answers: ${figures}`);

    const twice = answers.map(({ file }) => file).filter((file, at, all) => all.indexOf(file) !== at);
    assert.deepEqual(twice, [], `asked for more than once: ${figures}`);
    for (const file of ["/index.html", "/kazootron.wasm", "/kazootron.js", "/kazootron-page.js", "/service-worker.js"]) {
      assert.equal(answers.find((each) => each.file === file)?.encoding, encoding, `${file} not sent ${encoding}: ${figures}`);
    }
    const overTheWire = (file) => answers.some((each) => each.file === `/${plainName(file)}`);
    assert.deepEqual(kept.filter((file) => !overTheWire(file)), [],
                     `the worker kept files the visit never had over the wire: ${figures}`);
    assert.ok(total <= kLargestBytes[encoding], `a first visit carries ${total} bytes, over ${kLargestBytes[encoding]}: ${figures}`);
  });
}
