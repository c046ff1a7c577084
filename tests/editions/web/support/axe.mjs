// axe-core's checks of a page, run in the page itself the same way in every engine: its script
// (from node_modules, as npm ci installs it) is put in the page, then run over the whole
// document with every rule it runs by default. Each fault comes back as one line: the rule,
// what it says and the elements it found.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";

let axeSource = null;
function axeScript() {
  if (axeSource === null) {
    const path = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
    axeSource = readFileSync(path, "utf8");
  }
  return axeSource;
}

// Puts axe's script in the page, once.
function addAxe(page) {
  return page.evaluate((script) => {
    if (window.axe) return;
    const element = document.createElement("script");
    element.textContent = script;
    document.head.append(element);
    element.remove();
  }, axeScript());
}

export async function accessibilityFaults(page) {
  await addAxe(page);
  return page.evaluate(async () => {
    const results = await window.axe.run(document);
    return results.violations.map((rule) =>
      `${rule.id} (${rule.help}): ${rule.nodes.map((node) => node.target.join(" ")).join(", ")}`);
  });
}

// The name an element has in the accessibility tree, as axe computes it.
export async function accessibleName(page, selector) {
  await addAxe(page);
  return page.evaluate((wanted) => {
    const element = document.querySelector(wanted);
    if (!element) return null;
    // axe reads the page's tree it sets up for a run.
    window.axe.setup(document);
    try {
      return window.axe.commons.text.accessibleText(element);
    } finally {
      window.axe.teardown();
    }
  }, selector);
}
