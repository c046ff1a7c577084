// With cookies and site data blocked, the browser refuses the page its storage: every use of
// localStorage and sessionStorage throws a SecurityError, even reading the property. The page
// still starts and plays; its settings last only as long as the page.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { requirePrerequisites, showsNamePrompt, startSession } from "./support/game_page.mjs";

await requirePrerequisites();
let session;
before(async () => { session = await startSession(); });
after(() => session.close());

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

test("a picked recording that cannot be kept for its replay is refused with a line", async () => {
  const game = await session.open({ prepare: blockSiteData });
  const picker = await game.page.$("#replay-file");
  const { writeFileSync, mkdtempSync } = await import("node:fs");
  const { join } = await import("node:path");
  const { tmpdir } = await import("node:os");
  const file = join(mkdtempSync(join(tmpdir(), "kazootron-pick-")), "duel.kzr");
  writeFileSync(file, "kazootron-recording 1 game 1.0.0 terminal 80x25\n");
  await picker.uploadFile(file);
  await game.page.waitForFunction(() => document.getElementById("status").textContent.includes("duel.kzr"));
  const { status, failure } = await game.state();
  assert.match(status, /^kazootron: duel\.kzr: cannot keep the recording for its replay/);
  assert.equal(failure, null);
  await game.page.close();
});
