#!/bin/sh
# Builds the Debian package, kazootron_<version>_<arch>.deb, laid out as Debian lays out games
# (the game in /usr/games, the man page and changelog compressed), in build-package/ or the
# directory given, and checks it with lintian where lintian is installed. Prints the package's
# path last.
set -eu
cd "$(dirname "$0")/.."
build="${1:-build-package}"

# dpkg-shlibdeps, which finds the package's Depends, comes with dpkg-dev.
scripts/install-deps.sh dpkg-dev

mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DKAZOOTRON_DEBIAN_LAYOUT=ON \
    >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$(nproc)" >/dev/null
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
package=$(ls "$build"/kazootron_*.deb)
if command -v lintian >/dev/null 2>&1; then
    # Errors only: warnings and notes are for the packager to weigh.
    lintian --fail-on error "$package" 2>/dev/null
fi
echo "$package"
