#!/bin/sh
# Installs the node packages at their locked versions into node_modules/, one line to say so:
# esbuild, which minifies the web edition's page as it is built; puppeteer-core, which the
# browser tests and the web benchmark drive Chromium and Firefox with (it brings no browser of
# its own); axe-core, which the browser tests check the page's accessibility with; and ESLint,
# which checks the JavaScript. npm comes with some builds of nodejs, and as a package of its own
# with Debian's. Does nothing where node_modules/ is already newer than the lock file.
set -eu
cd "$(dirname "$0")/.."
if [ -n "$(find node_modules/.package-lock.json -newer package-lock.json 2>/dev/null)" ]; then
    exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
    scripts/install-deps.sh npm
fi
# shellcheck source=scripts/lib/stages.sh
. scripts/lib/stages.sh
stage "installing the node packages (esbuild, puppeteer-core, axe-core, ESLint)"
npm ci --no-audit --no-fund --loglevel=error >/dev/null
