#!/bin/sh
# Installs the node packages at their locked versions into node_modules/, one line to say so:
# esbuild, which minifies the web edition's page as it is built, and puppeteer-core, which the
# browser tests and the web benchmark drive Chromium and Firefox with (it brings no browser of
# its own). npm comes with some builds of nodejs, and as a package of
# its own with Debian's. Does nothing where node_modules/ is already newer than the lock file.
set -eu
cd "$(dirname "$0")/.."
if [ -n "$(find node_modules/.package-lock.json -newer package-lock.json 2>/dev/null)" ]; then
    exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
    scripts/install-deps.sh npm
fi
echo "installing the browser tests' node packages" >&2
npm ci --no-audit --no-fund --loglevel=error >/dev/null
