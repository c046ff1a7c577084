// With cookies and site data blocked, the browser refuses the page its storage: every use of
// localStorage and sessionStorage throws a SecurityError, even reading the property, and
// IndexedDB does not open. The page still starts and plays; its settings last only as long as
// the page, and a picked recording is replayed without a reload.
import assert from "node:assert/strict";
import { copyFileSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";
import { goldenRecordingPath } from "./support/recordings.mjs";

const session = await sessionForThisFile();

// As a browser that blocks site data does: the two storages throw on every use, and IndexedDB
// refuses to open.
function blockSiteData(page) {
  return page.evaluateOnNewDocument(() => {
    for (const name of ["localStorage", "sessionStorage"]) {
      Object.defineProperty(window, name, {
        configurable: true,
        get() {
          throw new DOMException("The operation is insecure.", "SecurityError");
        },
      });
    }
    IDBFactory.prototype.open = () => {
      throw new DOMException("The operation is insecure.", "SecurityError");
    };
  });
}

test("the page plays with site data blocked", async () => {
  const game = await session.open({ prepare: blockSiteData });
  assert.equal((await game.state()).status, "");
  await game.press("Enter");
  await game.waitForKeyWait(showsNamePrompt);
  await game.typeLine("Bob");
  await game.waitForKeyWait((screen) => screen.text.some((row) => row.includes("colour")));
  // The settings can still be changed, for this page.
  for (const [button, after] of [["#sound", "Sound: off"], ["#flashing", "Reduce flashing: on"],
                                 ["#shape", "Shape: 4:3"]]) {
    await game.page.click(button);
    assert.equal(await game.page.$eval(button, (element) => element.textContent), after);
  }
  const state = await game.state();
  assert.equal(state.failure, null);
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();

  const again = await session.open({ prepare: blockSiteData });
  assert.equal(await again.page.$eval("#sound", (element) => element.textContent), "Sound: on",
               "nothing was kept for the next visit");
  await again.page.close();
});

// With nowhere to keep it over a reload, a recording picked on the start screen is replayed by
// the page as it is; once a game has begun, the line says what to do.
test("a picked recording with no storage replays on the start screen, and says why not later", async () => {
  const folder = mkdtempSync(join(tmpdir(), "kazootron-pick-"));
  copyFileSync(goldenRecordingPath(), join(folder, "duel.kzr"));
  const game = await session.open({ prepare: blockSiteData });
  await game.page.evaluate(() => { window.notReloaded = true; });
  await (await game.page.$("#replay-file")).uploadFile(join(folder, "duel.kzr"));
  await game.page.waitForFunction(() => window.kazootron.replaying !== null);
  assert.equal(await game.page.evaluate(() => window.notReloaded), true, "replayed without a reload");
  assert.match((await game.state()).status, /^Replaying duel\.kzr;/);
  assert.match((await game.screen()).text[12], /Press any key or click to watch the recording/);
  await game.press("Enter");
  await game.page.waitForFunction(() => window.kazootron.watchState !== null || window.kazootron.failure);
  assert.equal((await game.state()).failure, null);
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();

  const playing = await session.open({ prepare: blockSiteData });
  await playing.press("Enter");
  await playing.waitForKeyWait(showsNamePrompt);
  await (await playing.page.$("#replay-file")).uploadFile(join(folder, "duel.kzr"));
  await playing.page.waitForFunction(() => document.getElementById("status").textContent.includes("duel.kzr"));
  const { status, failure } = await playing.state();
  assert.match(status, /^kazootron: duel\.kzr: cannot keep the recording for its replay \(.+\): reload the page and pick it before the game starts$/);
  assert.equal(failure, null);
  assert.equal(await playing.page.evaluate(() => window.kazootron.replaying), null);
  await playing.page.close();
});
