#!/bin/sh
# Builds the Debian package, kazootron_<version>_<arch>.deb, laid out as Debian lays out games
# (the game in /usr/games, the man page and changelog compressed), in build-package/ or the
# directory given, and checks it with lintian where lintian is installed. Says what each stage
# does in one line on standard error, and prints the package's path last, on standard output.
# The game is built with Debian's hardening flags, every one (bindnow too), as dpkg-buildflags
# gives them to a Debian package's build; CXXFLAGS and LDFLAGS in the environment come after.
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/stages.sh
. scripts/lib/stages.sh
build="${1:-build-package}"

# dpkg-shlibdeps, which finds the package's Depends, and dpkg-buildflags come with dpkg-dev.
scripts/install-deps.sh dpkg-dev lintian

export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
# CMake takes no CPPFLAGS, so the preprocessor's flags (_FORTIFY_SOURCE) go with the compiler's.
compile_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) ${CXXFLAGS:-}"
link_flags="$(dpkg-buildflags --get LDFLAGS) ${LDFLAGS:-}"

mkdir -p "$build"
stage "configuring"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DKAZOOTRON_DEBIAN_LAYOUT=ON \
    -DCMAKE_CXX_FLAGS="$compile_flags" -DCMAKE_EXE_LINKER_FLAGS="$link_flags" \
    >"$build/configure.log" 2>&1 ||
    { failed "configuring" "$build/configure.log" "CMake Error|^  [A-Za-z]"; exit 1; }
stage "building"
cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1 ||
    { failed "building" "$build/build.log"; exit 1; }
stage "packaging"
(cd "$build" && cpack -G DEB >cpack.log 2>&1) ||
    { failed "packaging" "$build/cpack.log" "CPack Error|error"; exit 1; }
package=$(ls "$build"/kazootron_*.deb)
if command -v lintian >/dev/null 2>&1; then
    # Every tag is shown, the informational and pedantic ones too (the package has none);
    # only an error fails the build.
    stage "checking with lintian"
    lintian -I --pedantic --fail-on error "$package" 2>/dev/null >&2
fi
echo "$package"
