// The tests' hooks into the page (page_hooks.js), as the script each new tab runs first.
import { readFileSync } from "node:fs";

export const kPageHooksScript = readFileSync(new URL("./page_hooks.js", import.meta.url), "utf8");
