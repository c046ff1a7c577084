#!/bin/sh
# Builds the Debian package, kazootron_<version>_<arch>.deb, laid out as Debian lays out games
# (the game in /usr/games, the man page and changelog compressed), in build-package/ or the
# directory given, and checks it with lintian where lintian is installed. Says what each stage
# does in one line on standard error, and prints the package's path last, on standard output.
set -eu
cd "$(dirname "$0")/.."
build="${1:-build-package}"

# dpkg-shlibdeps, which finds the package's Depends, comes with dpkg-dev.
scripts/install-deps.sh dpkg-dev

mkdir -p "$build"
echo "configuring" >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DKAZOOTRON_DEBIAN_LAYOUT=ON \
    >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
echo "building" >&2
cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1 || {
    grep -E "error|Error" "$build/build.log" | head -n 20 >&2 || true
    echo "building failed; the whole output is in $build/build.log" >&2
    exit 1
}
echo "packaging" >&2
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
package=$(ls "$build"/kazootron_*.deb)
if command -v lintian >/dev/null 2>&1; then
    # Errors only: warnings and notes are for the packager to weigh.
    echo "checking with lintian" >&2
    lintian --fail-on error "$package" 2>/dev/null
fi
echo "$package"
