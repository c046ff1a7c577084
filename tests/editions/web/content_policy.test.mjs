// The page under the headers HOSTING.txt asks a host to send, read from it: its content policy
// (only the release's own files run; WebAssembly compiled as 'wasm-unsafe-eval' allows) and
// nosniff. The page plays to the colour prompt with its style sheet applied and nothing blocked.
import assert from "node:assert/strict";
import { test } from "node:test";

import { showsNamePrompt, sessionForThisFile } from "./support/game_page.mjs";
import { kHostingHeaders } from "./support/hosting_headers.mjs";

const session = await sessionForThisFile({ headers: kHostingHeaders });

const kPolicy = kHostingHeaders["Content-Security-Policy"];

// Every violation of the policy the page reports, from its first script on.
const watchViolations = (page) => page.evaluateOnNewDocument(() => {
  window.policyViolations = [];
  document.addEventListener("securitypolicyviolation", (event) =>
    window.policyViolations.push(`${event.effectiveDirective}: ${event.blockedURI || "inline"}`));
});

test("HOSTING.txt names the policy and nosniff, and the test server sends them", async () => {
  assert.match(kPolicy ?? "", /^default-src 'self'; script-src 'self' 'wasm-unsafe-eval'(;|$)/);
  assert.equal(kHostingHeaders["X-Content-Type-Options"], "nosniff");
  const answer = await fetch(session.url);
  assert.equal(answer.headers.get("Content-Security-Policy"), kPolicy);
  assert.equal(answer.headers.get("X-Content-Type-Options"), "nosniff");
});

test("the page plays under the policy with nothing blocked", async () => {
  const game = await session.open({ prepare: watchViolations });
  await game.page.evaluate(() => document.activeElement.blur());
  await game.press("Space");
  await game.waitForKeyWait(showsNamePrompt);
  await game.typeLine("Bob");
  await game.waitForKeyWait((screen) => screen.text.some((row) => row.includes("colour")));
  // The style sheet applied: the status line is centred as it says, and Share, which waits for
  // a game's end, looks as unusable as it is beside a button that can be used.
  assert.equal(await game.page.evaluate(() => getComputedStyle(document.getElementById("status")).textAlign), "center");
  const look = (id) => game.page.evaluate((which) => {
    const button = document.getElementById(which);
    const style = getComputedStyle(button);
    return { disabled: button.disabled, color: style.color, border: style.borderTopStyle };
  }, id);
  assert.deepEqual(await look("share"), { disabled: true, color: "rgb(128, 128, 128)", border: "dashed" });
  assert.deepEqual(await look("sound"), { disabled: false, color: "rgb(170, 170, 170)", border: "solid" });
  assert.deepEqual(await game.page.evaluate(() => window.policyViolations), []);
  assert.equal((await game.state()).failure, null);
  assert.deepEqual(game.pageErrors, []);
  await game.page.close();
});
