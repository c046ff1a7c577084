#!/bin/sh
# Builds the Debian package with the README's packaging command (scripts/package.sh, which
# also runs lintian where it is installed), unpacks it with dpkg-deb into a scratch directory
# and runs the unpacked game's --version: the package holds a game that starts and knows its
# version and licence, with its man page, and depends on the libraries it links. The game is
# built with Debian's hardening flags (a position-independent executable, read-only relocations
# bound at start, stack protection, fortified calls), and lintian finds nothing to say of the
# package, its informational and pedantic tags included. The desktop entry, its icons and the
# AppStream metainfo are installed, and desktop-file-validate and appstreamcli pass the two.
# Usage: debian_package_test.sh SOURCE_DIRECTORY PACKAGE_BUILD_DIRECTORY VERSION
set -eu
source="$1"
build="$2"
version="$3"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

rm -f "$build"/kazootron_*.deb
package=$(KAZOOTRON_NO_INSTALL=1 "$source/scripts/package.sh" "$build" | tail -n 1)
case "$package" in
*/kazootron_"$version"_*.deb) ;;
*)
    echo "no kazootron_${version}_<arch>.deb was made, but: $package" >&2
    exit 1
    ;;
esac

dpkg-deb -x "$package" "$scratch/root"
answer=$("$scratch/root/usr/games/kazootron" --version)
printf '%s\n' "$answer"
printf '%s\n' "$answer" | head -n 1 | grep -qx "kazootron $version"
printf '%s\n' "$answer" | grep -q "License MIT"

control=$(dpkg-deb -f "$package")
for wanted in "Section: games" "Depends: .*libncursesw" "Depends: .*libsdl2" \
    "Description: turn-based"; do
    if ! printf '%s\n' "$control" | grep -q "^$wanted"; then
        printf 'the control file lacks "%s":\n%s\n' "$wanted" "$control" >&2
        exit 1
    fi
done
for file in usr/share/man/man6/kazootron.6.gz usr/share/doc/kazootron/copyright \
    usr/share/doc/kazootron/changelog.gz usr/share/applications/kazootron.desktop \
    usr/share/metainfo/org.example.kazootron.metainfo.xml \
    usr/share/icons/hicolor/48x48/apps/kazootron.png \
    usr/share/icons/hicolor/256x256/apps/kazootron.png \
    usr/share/icons/hicolor/scalable/apps/kazootron.svg; do
    if [ ! -f "$scratch/root/$file" ]; then
        echo "the package holds no $file" >&2
        exit 1
    fi
done

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed (scripts/install-deps.sh --tests installs it)" >&2
        exit 1
    fi
done
desktop-file-validate "$scratch/root/usr/share/applications/kazootron.desktop"
# Offline, as the tests run: the addresses of the home page and the screenshot are not fetched.
appstreamcli validate --pedantic --no-net --no-color \
    "$scratch/root/usr/share/metainfo/org.example.kazootron.metainfo.xml" >"$scratch/appstream" ||
    { cat "$scratch/appstream" >&2; exit 1; }

game="$scratch/root/usr/games/kazootron"
headers=$(readelf -hdlW "$game")
for wanted in "Type: *DYN" "(FLAGS) *BIND_NOW" "GNU_RELRO"; do
    if ! printf '%s\n' "$headers" | grep -q "$wanted"; then
        echo "the game is not hardened: readelf finds no \"$wanted\"" >&2
        exit 1
    fi
done
imports=$(nm -D "$game")
for wanted in "__stack_chk_fail" "__[a-z]*_chk@"; do
    if ! printf '%s\n' "$imports" | grep -q "$wanted"; then
        echo "the game is not hardened: it calls no $wanted" >&2
        exit 1
    fi
done

if ! command -v lintian >/dev/null 2>&1; then
    echo "lintian is not installed (scripts/install-deps.sh --tests installs it)" >&2
    exit 1
fi
# lintian says, on standard error, that it would rather not run as root.
said=$(lintian -I --pedantic "$package" 2>/dev/null) || true
if [ -n "$said" ]; then
    printf 'lintian -I --pedantic finds:\n%s\n' "$said" >&2
    exit 1
fi
