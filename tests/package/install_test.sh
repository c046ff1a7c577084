#!/bin/sh
# Installs a configured build into a scratch DESTDIR, as a packager does, and checks that the
# game and its man page land where GNUInstallDirs puts them, and that the game runs from there.
# Usage: install_test.sh BUILD_DIRECTORY PREFIX BINDIR MANDIR VERSION
set -eu
build="$1"
prefix="$2"
bindir="$3"
mandir="$4"
version="$5"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch" cmake --install "$build" >/dev/null
case "$bindir" in /*) ;; *) bindir="$prefix/$bindir" ;; esac
case "$mandir" in /*) ;; *) mandir="$prefix/$mandir" ;; esac
"$scratch$bindir/kazootron" --version | head -n 1 | grep -qx "kazootron $version"
test -f "$scratch$mandir/man6/kazootron.6" || test -f "$scratch$mandir/man6/kazootron.6.gz"
