#!/bin/sh
# Builds the Debian source and binary packages as a distribution's builder does, and checks
# them as the distribution would, one line per stage:
#   - dpkg-buildpackage -us -uc in a clean clone of the last commit with the network
#     unreachable (its own network namespace, as root), so that the build takes nothing but the
#     Debian packages that debian/control's Build-Depends names; debian/rules runs the native
#     tests (unit, end-to-end in tmux, soak) as it builds;
#   - lintian -I --pedantic on the .changes (the source and every binary package): any tag it
#     prints fails the script, since the tags it may find are overridden in debian/ with why;
#   - the package's files are the CPack package's (scripts/package.sh, built in the same clone);
#   - autopkgtest on the built package on this machine (-- null), which installs it with apt
#     and plays the installed game (debian/tests); then the installed desktop entry and
#     metainfo are validated, and apt removes the package and the game with it.
# The packages are left in build-debian/ (or the directory given). Runs as root (apt installs
# the build's and the test's needs, and the package itself).
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/stages.sh
. scripts/lib/stages.sh
out="${1:-build-debian}"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac

if [ "$(id -u)" -ne 0 ]; then
    echo "scripts/source-package.sh: runs as root: apt installs the package it tests" >&2
    exit 1
fi
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "scripts/source-package.sh: note: changes not committed are left out of the package" >&2
fi
scripts/install-deps.sh dpkg-dev debhelper lintian autopkgtest desktop-file-utils appstream \
    util-linux

rm -rf "$out"
mkdir -p "$out"
source="$out/kazootron"
git clone --quiet --no-local . "$source"
# The build's own needs, read from debian/control.
if ! dpkg-checkbuilddeps "$source/debian/control" >/dev/null 2>&1; then
    stage "installing the build's needs (Build-Depends)"
    (cd "$source" && env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y ./) \
        >"$out/build-dep.log" 2>&1 ||
        { failed "installing the build's needs" "$out/build-dep.log" "^(E|Err):"; exit 1; }
fi

stage "building the source and binary packages with the network unreachable"
(cd "$source" && unshare --net dpkg-buildpackage -us -uc -j8) >"$out/build.log" 2>&1 ||
    { failed "building the packages" "$out/build.log" "error|Error|FAILED|\\*\\*\\*Failed"; exit 1; }
grep -E "tests passed|Total Test time" "$out/build.log" >&2
changes=$(ls "$out"/kazootron_*.changes)
package=$(ls "$out"/kazootron_*_*.deb)

stage "checking with lintian"
# lintian says, on standard error, that it would rather not run as root.
said=$(lintian -I --pedantic "$changes" 2>/dev/null) || true
if [ -n "$said" ]; then
    printf 'lintian -I --pedantic finds:\n%s\n' "$said" >&2
    exit 1
fi

stage "comparing its files with the CPack package's"
cpack_package=$(KAZOOTRON_NO_INSTALL=1 "$source/scripts/package.sh" "$out/cpack" 2>"$out/cpack.log" |
    tail -n 1) || { failed "building the CPack package" "$out/cpack.log" ""; exit 1; }
dpkg-deb -c "$package" | awk '$6 != "./" { print $6 }' >"$out/files.debhelper"
dpkg-deb -c "$cpack_package" | awk '$6 != "./" { print $6 }' >"$out/files.cpack"
if ! diff -u "$out/files.debhelper" "$out/files.cpack" >"$out/files.diff"; then
    echo "the two packages hold different files (- debhelper's, + CPack's):" >&2
    cat "$out/files.diff" >&2
    exit 1
fi

stage "testing the installed package (autopkgtest)"
autopkgtest "$package" "$source/" -- null >"$out/autopkgtest.log" 2>&1 ||
    { failed "autopkgtest" "$out/autopkgtest.log" " FAIL|ERROR"; exit 1; }
grep -A1 "@@@ summary" "$out/autopkgtest.log" | tail -n 1 >&2

stage "validating the installed desktop entry and metainfo"
desktop-file-validate /usr/share/applications/kazootron.desktop
# The addresses of the home page and the screenshot are not fetched here.
appstreamcli validate --pedantic --no-net --no-color \
    /usr/share/metainfo/org.example.kazootron.metainfo.xml >"$out/appstream.log" ||
    { cat "$out/appstream.log" >&2; exit 1; }

stage "removing the package"
env DEBIAN_FRONTEND=noninteractive apt-get remove -y kazootron >"$out/remove.log" 2>&1 ||
    { failed "removing the package" "$out/remove.log" "^(E|Err):"; exit 1; }
if [ -e /usr/games/kazootron ]; then
    echo "apt-get remove left /usr/games/kazootron" >&2
    exit 1
fi
echo "$changes"
