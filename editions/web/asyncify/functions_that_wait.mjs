// Lists the functions of the web edition that can be on the stack while the game waits (for a
// key, a deadline, the page's turn), one a line, for ASYNCIFY to instrument them and nothing
// else. It reads the WebAssembly as binaryen prints it (wasm-dis), linked without ASYNCIFY, and
// follows every call back from the waiting imports: a direct call to its callee, a call through
// a C++ exception's invoke_ wrapper to the function it names, and a call through a pointer (a
// virtual call, a std::function, an invoke_ of a pointer loaded at run time) to every function
// in the table of that signature. So a new virtual or callback is followed without a list kept
// by hand; only a table function of a waiting signature makes its callers' pointers wait too.
//
// The never-waits file names, one a line with * for any text, the functions known never to be
// on the stack at a wait although a pointer of theirs could reach one: the search stops there.
//
// usage: node functions_that_wait.mjs kazootron.wat never-waits.txt waits.txt wait_import...
import { readFileSync, writeFileSync } from "node:fs";

const [watFile, neverWaitsFile, outFile, ...waitingImports] = process.argv.slice(2);
if (!outFile || waitingImports.length === 0) {
  console.error("usage: node functions_that_wait.mjs kazootron.wat never-waits.txt waits.txt wait_import...");
  process.exit(2);
}
const neverWaits = readFileSync(neverWaitsFile, "utf8").split("\n").filter(Boolean).map((pattern) =>
  new RegExp(`^${pattern.replace(/[.+?^${}()|[\]\\]/g, "\\$&").replaceAll("*", ".*")}$`));

// "(param $0 i32) (param $1 f64) (result i32)" or "(param i32 f64) (result i32)" as "i32 f64->i32".
function signatureOf(text) {
  const params = [...text.matchAll(/\(param(?: \$\S+)?((?: (?:i32|i64|f32|f64|v128|funcref|externref))+)\)/g)]
    .flatMap((match) => match[1].trim().split(" "));
  const results = [...text.matchAll(/\(result((?: \w+)+)\)/g)].flatMap((match) => match[1].trim().split(" "));
  return { params, results };
}
const keyOf = ({ params, results }) => `${params.join(" ")}->${results.join(" ")}`;

const lines = readFileSync(watFile, "utf8").split("\n");
const typeSignatures = new Map();  // a type's name -> its signature's key
const importSignatures = new Map();  // an import's name -> its signature
const functionKeys = new Map();  // a defined function's name -> its signature's key
const calls = new Map();  // a function's name -> what it calls: names, and "type:key" for a pointer
let tableOffset = null;
let table = [];
let current = null;
const calleesOf = (name) => calls.get(name) ?? calls.set(name, new Set()).get(name);

// The calls on one line of a function's body: an invoke's first operand, the function it calls
// (a table index, or a pointer), follows it on the line or on the next.
function noteCalls(caller, line, nextLine) {
  for (const { 1: callee, index: at } of line.matchAll(/\(call (\$[^\s)]+)/g)) {
    calleesOf(caller).add(callee);
    if (callee.startsWith("$invoke_")) {
      const rest = line.slice(at + callee.length + 6).trim() || nextLine.trim();
      const index = /^\(i32\.const (-?\d+)\)/.exec(rest);
      calleesOf(caller).add(index ? `index:${index[1]}` : `invokes:${callee}`);
    }
  }
  for (const { 1: type } of line.matchAll(/\(call_indirect (?:\$\S+ )?\(type (\$[^\s)]+)\)/g)) {
    if (!typeSignatures.has(type)) throw new Error(`${watFile}: a call through a pointer of an unknown type ${type}`);
    calleesOf(caller).add(`type:${typeSignatures.get(type)}`);
  }
}

for (let at = 0; at < lines.length; at++) {
  const line = lines[at];
  let match;
  if ((match = /^ \(type (\$\S+) \(func(.*)\)\)$/.exec(line))) {
    typeSignatures.set(match[1], keyOf(signatureOf(match[2])));
  } else if ((match = /^ \(import "[^"]*" "[^"]*" \(func (\$\S+)(.*)\)\)$/.exec(line))) {
    importSignatures.set(match[1], signatureOf(match[2]));
  } else if ((match = /^ \(func (\$\S+)(.*)$/.exec(line))) {
    current = match[1];
    functionKeys.set(current, keyOf(signatureOf(match[2])));
    calleesOf(current);
  } else if ((match = /^ \(elem (?:\$\S+ )?\(i32\.const (\d+)\)((?: \$\S+)*)\)$/.exec(line))) {
    if (tableOffset !== null) throw new Error(`${watFile}: a second table of functions, not followed here`);
    tableOffset = Number(match[1]);
    table = match[2].trim().split(" ");
  } else if (current) {
    noteCalls(current, line, lines[at + 1] ?? "");
  }
}
if (tableOffset === null) {
  console.error(`${watFile}: no table of functions found`);
  process.exit(1);
}
for (const name of waitingImports) {
  if (!importSignatures.has(`$${name}`)) {
    console.error(`${watFile}: the waiting import ${name} is not imported`);
    process.exit(1);
  }
}

// Where a call through a pointer of a signature may go: every table function of it.
const tableBySignature = new Map();
for (const name of table) {
  const key = functionKeys.get(name);
  tableBySignature.set(key, [...(tableBySignature.get(key) ?? []), name]);
}
function targetsOf(callee) {
  if (callee.startsWith("index:")) return [table[Number(callee.slice(6)) - tableOffset]].filter(Boolean);
  if (callee.startsWith("type:")) return tableBySignature.get(callee.slice(5)) ?? [];
  if (callee.startsWith("invokes:")) {
    const { params, results } = importSignatures.get(callee.slice(8));
    return tableBySignature.get(keyOf({ params: params.slice(1), results })) ?? [];
  }
  return [callee];
}

// Back from the waits: a function waits if anything it may call waits.
const callers = new Map();
for (const [caller, callees] of calls) {
  for (const callee of callees) {
    for (const target of targetsOf(callee)) {
      callers.set(target, [...(callers.get(target) ?? []), caller]);
    }
  }
}
const plain = (name) => name.slice(1).replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
const knownNeverToWait = (name) => neverWaits.some((pattern) => pattern.test(plain(name)));
const waits = new Set();
const toVisit = waitingImports.map((name) => `$${name}`);
while (toVisit.length > 0) {
  for (const caller of callers.get(toVisit.pop()) ?? []) {
    if (!waits.has(caller) && !knownNeverToWait(caller)) {
      waits.add(caller);
      toVisit.push(caller);
    }
  }
}

// Binaryen prints a name's special characters as \xx; ASYNCIFY reads them plain. Emscripten
// reads a dot as a space, a # as & and a ? as a comma, so a name with one (the linker's .1 of a
// second copy) is cut there and ends in the wildcard, which takes in its other copies too.
const entryOf = (name) => {
  const at = name.search(/[.#?]/);
  return at < 0 ? name : `${name.slice(0, at)}*`;
};
const names = [...new Set([...waits].map((name) => entryOf(plain(name))))].sort();
writeFileSync(outFile, `${names.join("\n")}\n`);
console.log(`${names.length} of ${functionKeys.size} functions can be on the stack at a wait`);
