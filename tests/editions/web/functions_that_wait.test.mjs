// The search for the functions ASYNCIFY instruments, on a small module printed as wasm-dis
// prints the game: each way a call can reach a wait is followed, and only those.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { fileURLToPath } from "node:url";

const kScript = fileURLToPath(new URL("../../../editions/web/asyncify/functions_that_wait.mjs", import.meta.url));
const folder = mkdtempSync(join(tmpdir(), "kazootron-waits-"));
after(() => rmSync(folder, { recursive: true, force: true }));

// $wait_for_key is the page's waiting call; the table holds $waits_by_pointer (i32 -> none,
// waits), $plain_by_pointer (i32 i32 -> none, never waits) and $Clock::sleep\28\29.1, the
// linker's second copy of a name with a dot, which emscripten cannot be told plainly.
const kModule = String.raw`(module
 (type $i32_=>_none (func (param i32)))
 (type $i32_i32_=>_none (func (param i32 i32)))
 (type $none_=>_none (func))
 (import "a" "a" (func $wait_for_key))
 (import "a" "b" (func $invoke_vi (param i32 i32)))
 (import "a" "c" (func $invoke_vii (param i32 i32 i32)))
 (import "a" "d" (func $never_waits (param i32)))
 (table $0 4 4 funcref)
 (elem (i32.const 1) $waits_by_pointer $plain_by_pointer $Clock::sleep\28\29.1)
 (func $main
  (call $direct_caller)
  (call $cut\28\29)
 )
 (func $direct_caller
  (call $wait_for_key)
 )
 (func $waits_by_pointer (param $0 i32)
  (call $direct_caller)
 )
 (func $plain_by_pointer (param $0 i32) (param $1 i32)
  (call $never_waits
   (local.get $0)
  )
 )
 (func $Clock::sleep\28\29.1 (param $0 i32)
  (call $wait_for_key)
 )
 (func $invokes_a_waiting_index (param $0 i32)
  (call $invoke_vi
   (i32.const 1)
   (local.get $0)
  )
 )
 (func $invokes_a_plain_index (param $0 i32)
  (call $invoke_vii
   (i32.const 2)
   (local.get $0)
   (local.get $0)
  )
 )
 (func $invokes_a_pointer_of_a_waiting_signature (param $0 i32)
  (call $invoke_vi (local.get $0) (local.get $0))
 )
 (func $invokes_a_pointer_of_a_plain_signature (param $0 i32)
  (call $invoke_vii
   (local.get $0)
   (local.get $0)
   (local.get $0)
  )
 )
 (func $calls_a_pointer_of_a_waiting_type (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (local.get $0)
  )
 )
 (func $calls_a_pointer_of_a_plain_type (param $0 i32)
  (call_indirect (type $i32_i32_=>_none)
   (local.get $0)
   (local.get $0)
   (local.get $0)
  )
 )
 (func $cut\28\29
  (call $direct_caller)
 )
 (func $reached_only_through_the_cut
  (call $cut\28\29)
 )
)
`;

function search(module, neverWaits, ...waitingImports) {
  writeFileSync(join(folder, "module.wat"), module);
  writeFileSync(join(folder, "never-waits.txt"), neverWaits);
  const out = join(folder, "waits.txt");
  rmSync(out, { force: true });
  const run = spawnSync(process.execPath, [kScript, join(folder, "module.wat"), join(folder, "never-waits.txt"), out,
                                           ...waitingImports], { encoding: "utf8" });
  const listed = run.status === 0 ? readFileSync(out, "utf8").split("\n").filter(Boolean) : null;
  return { status: run.status, stderr: run.stderr, listed };
}

test("every function that can reach a wait is listed, by its plain name, and no other", () => {
  const { status, stderr, listed } = search(kModule, "cut()\n", "wait_for_key");
  assert.equal(status, 0, stderr);
  assert.deepEqual(listed, [
    "Clock::sleep()*",
    "calls_a_pointer_of_a_waiting_type",
    "direct_caller",
    "invokes_a_pointer_of_a_waiting_signature",
    "invokes_a_waiting_index",
    "main",
    "waits_by_pointer",
  ]);
});

test("a module the search cannot follow is refused with what is missing", () => {
  const kCases = [
    { name: "a waiting import it lacks", module: kModule, waiting: "sleep_until", says: /sleep_until is not imported/ },
    { name: "no table", module: kModule.replace(/ \(elem .*\n/, ""), waiting: "wait_for_key", says: /no table of functions/ },
    { name: "a pointer of an unknown type", module: kModule.replace("(type $i32_=>_none)\n   (local.get", "(type $f64_=>_none)\n   (local.get"),
      waiting: "wait_for_key", says: /unknown type \$f64_=>_none/ },
  ];
  for (const { name, module, waiting, says } of kCases) {
    const { status, stderr } = search(module, "", waiting);
    assert.notEqual(status, 0, `${name}: accepted`);
    assert.match(stderr, says, `${name}: said ${stderr}`);
  }
});
