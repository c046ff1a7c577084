// ESLint's recommended rules over every JavaScript file of the game: the page's scripts and the
// offline worker run in a browser, the build's tools, the release's and the bench's scripts and
// the browser tests run in node. Run by the CTest test Lint.JavaScript (label quick).
import js from "@eslint/js";
import globals from "globals";

// The worker is a template that the build fills in: its file list is an object literal where
// `@FILES@` stands, on the same line, so every line number ESLint gives is the template's.
const workerTemplate = {
  preprocess: (text) => [{ text: text.replace("@FILES@", "{}"), filename: "service-worker.js" }],
  postprocess: (messages) => messages.flat(),
};

export default [
  { ignores: ["node_modules/", "build*/", "web-dist/", "dist/", "stage/"] },
  js.configs.recommended,
  {
    rules: {
      // An object's other properties are taken with a rest element to leave some out (the
      // headers a proxy rewrites): the ones left out are named only so as not to be kept.
      "no-unused-vars": ["error", { ignoreRestSiblings: true }],
    },
  },
  {
    files: ["editions/web/page/**/*.js"],
    // The release's table of file names, which the build defines as it bundles the page.
    languageOptions: { sourceType: "module", globals: { ...globals.browser, KAZOOTRON_RELEASE_NAMES: "readonly" } },
  },
  {
    // The page and its build's tools read as small files of one job each.
    files: ["editions/web/**/*.js", "editions/web/**/*.mjs", "editions/web/offline/service-worker.js.in/*.js"],
    rules: { "max-lines": ["error", 400], "max-lines-per-function": ["error", 80] },
  },
  {
    files: ["editions/web/offline/service-worker.js.in"],
    processor: workerTemplate,
  },
  {
    files: ["editions/web/offline/service-worker.js.in/*.js"],
    languageOptions: { sourceType: "script", globals: globals.serviceworker },
  },
  {
    // The browser tests' hooks into the page: a script each tab they open runs before the page's.
    files: ["tests/editions/web/support/*.js"],
    languageOptions: { sourceType: "script", globals: globals.browser },
  },
  {
    files: ["**/*.mjs"],
    languageOptions: { sourceType: "module", globals: globals.node },
  },
  {
    // The browser tests and the web bench hand functions to the page (page.evaluate and the
    // like), which run there with the browser's globals.
    files: ["tests/editions/web/**/*.mjs", "bench/web_bench.mjs", "bench/audible_key_to_tone.mjs", "bench/null_sink.mjs"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
