#!/bin/sh
# Installs the Debian packages that are missing for building and playing the game, with
# --tests those for running its tests too, and any packages named after the options.
# Says in one line what it installs; the package manager's output goes to a log that is shown
# only if the install fails. Every line goes to standard error, so that the output of what
# runs after it (the game's --help, say) stays its own. Installs nothing, and says what the build needs, where there is
# no dpkg; stops, naming the packages, where it has neither root nor sudo.
# KAZOOTRON_NO_INSTALL=1 skips it all.
set -eu
# (Found beside this script without dirname, which a machine this early may lack.)
case "$0" in
*/*) scripts="${0%/*}" ;;
*) scripts=. ;;
esac
# shellcheck source=scripts/lib/stages.sh
. "$scripts/lib/stages.sh"

if [ "${KAZOOTRON_NO_INSTALL:-}" = "1" ]; then
    exit 0
fi

packages="g++ cmake ninja-build make pkg-config libncurses-dev libsdl2-dev"
needs="a C++20 compiler, CMake, Ninja, make, pkg-config, ncursesw and SDL2"
if [ "${1:-}" = "--tests" ]; then
    shift
    # ncurses-term holds the descriptions of the terminals the tests play in (xterm-16color,
    # xterm-direct, rxvt-unicode and more) that the base system lacks; lintian checks the
    # package the tests build, desktop-file-validate and appstreamcli its desktop entry and
    # metainfo; the linters check the C++ files' format and the shell scripts.
    packages="$packages libgtest-dev tmux ncurses-term dpkg-dev man-db lintian desktop-file-utils appstream clang-format-14 shellcheck"
    needs="$needs, and for the tests GoogleTest, tmux, more terminal descriptions, dpkg-dev, man, lintian, desktop-file-utils, appstream, clang-format 14 and shellcheck"
fi
packages="$packages $*"

if ! command -v dpkg-query >/dev/null 2>&1; then
    stage "installing: nothing (no dpkg here); the build needs $needs (Debian: $packages)"
    exit 0
fi

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "kazootron needs these Debian packages, which only root can install:$missing" >&2
    echo "install them with: su -c 'apt-get install$missing'" >&2
    exit 1
fi

stage "installing:$missing"
log=$(mktemp "${TMPDIR:-/tmp}/kazootron-install.XXXXXX")
# shellcheck disable=SC2086
if $as_root apt-get update >"$log" 2>&1 &&
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y $missing >>"$log" 2>&1; then
    rm -f "$log"
    exit 0
fi
# apt's own errors, "E: Unable to locate package …", say which package and why.
failed "installing" "$log" "^(E|Err):"
exit 1
