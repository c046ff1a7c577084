// ESLint's findings one a line, "file:line:column: rule: message", as the compilers and the
// other linters write them, so that a test's output names each file and line at fault; and a
// count of the files checked when there are none.
import { relative } from "node:path";

export default function (results) {
  const lines = [];
  for (const result of results) {
    for (const message of result.messages) {
      const where = `${relative(process.cwd(), result.filePath)}:${message.line ?? 0}:${message.column ?? 0}`;
      const kind = message.severity === 2 ? "error" : "warning";
      lines.push(`${where}: ${kind}: ${message.message} [${message.ruleId ?? "eslint"}]`);
    }
  }
  if (lines.length === 0) return `${results.length} JavaScript files pass ESLint`;
  return lines.join("\n");
}
