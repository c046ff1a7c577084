// The headers HOSTING.txt asks a host to send on every file (its lines of four spaces, a name and
// a value), read from it as scripts/web.sh's server reads them, so that the test servers send
// what it says and not a copy of their own.
import { readFileSync } from "node:fs";
import { join } from "node:path";

const kHosting = join(import.meta.dirname, "../../../../scripts/release/HOSTING.txt");

export const kHostingHeaders = Object.fromEntries(
  [...readFileSync(kHosting, "utf8").matchAll(/^ {4}([A-Za-z-]+): (.+)$/gm)].map(([, name, value]) => [name, value]));
