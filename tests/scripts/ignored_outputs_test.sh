#!/bin/sh
# What the README's commands make in the checkout is ignored by git, so that `git status` after
# any of them shows only what a developer changed: each path below, made by the command beside
# it, must be one that git ignores.
# Usage: ignored_outputs_test.sh SOURCE_DIRECTORY
set -eu
source="$1"
if ! git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
    echo "not a git checkout (a source archive): nothing for git to show" >&2
    exit 77
fi

shown=""
while read -r path command; do
    if ! git -C "$source" check-ignore -q --no-index "$path"; then
        shown="$shown
  $path (made by $command)"
    fi
done <<'OUTPUTS'
build/kazootron ./play
build/ctest.log ./run-tests
web-dist/index.html scripts/web.sh
build-web/configure.log scripts/web.sh
node_modules/puppeteer-core/package.json ./run-tests
build-release/CMakeCache.txt cmake -S . -B build-release
stage/usr/local/bin/kazootron DESTDIR=$PWD/stage cmake --install build-release
build-package/kazootron_1.0.0_amd64.deb scripts/package.sh
dist/SHA256SUMS scripts/release.sh
duel.kzr ./play --record duel.kzr
build-bench/bench.log scripts/bench.sh
build-fuzz/findings/crash scripts/fuzz.sh
build-asan/ctest.log scripts/sanitize.sh
build-lto/ctest.log scripts/lto.sh
OUTPUTS
if [ -n "$shown" ]; then
    echo "git would show what these commands make:$shown" >&2
    exit 1
fi
