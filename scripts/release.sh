#!/bin/sh
# Makes every file of a release in dist/ (or the directory given), one line per stage:
#   kazootron-VERSION.tar.gz        the source, as git holds it
#   kazootron_VERSION_ARCH.deb      the Debian package
#   kazootron-web-VERSION.zip       the web edition, for any static host
#   kazootron-VERSION.html          the web edition in one page that plays straight from disk
#   SHA256SUMS                      the checksums of all four
# The package and the web edition are built from the source archive itself, unpacked in a
# directory of their own, so what is released is exactly what the archive holds. Two runs give
# the same bytes wherever and whenever they run: every timestamp is SOURCE_DATE_EPOCH (the last
# commit's time unless it is set), archive entries come in a fixed order with fixed owners and
# modes, and the compilers are told to write no build directory into what they make.
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/stages.sh
. scripts/lib/stages.sh
root=$PWD
dist="${1:-dist}"
case "$dist" in /*) ;; *) dist="$root/$dist" ;; esac

if ! git rev-parse --verify -q HEAD >/dev/null 2>&1; then
    echo "scripts/release.sh: a release is made from a git checkout (the source archive is" \
        "what git holds); this is not one" >&2
    exit 2
fi
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "scripts/release.sh: note: changes not committed are left out of the release" >&2
fi
version=$(sed -n 's/^project(kazootron VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
    echo "scripts/release.sh: CMakeLists.txt names no version (a line" \
        "\"project(kazootron VERSION 1.2.3 ...)\"), and the release's files are named by it" >&2
    exit 2
fi
: "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct)}"
case "$SOURCE_DATE_EPOCH" in
"" | *[!0-9]*)
    echo "scripts/release.sh: SOURCE_DATE_EPOCH must be a count of seconds since 1970, not" \
        "\"$SOURCE_DATE_EPOCH\"" >&2
    exit 2
    ;;
esac
export SOURCE_DATE_EPOCH
# Nothing of the machine's time zone, locale or umask reaches the files.
export TZ=UTC LC_ALL=C.UTF-8
umask 022

work=$(mktemp -d "${TMPDIR:-/tmp}/kazootron-release.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM HUP
# A stage that fails keeps the work directory, where its log and its tools' own logs are; the
# stage's script ends its log with its own summary of what failed.
stage_failed() {
    trap - EXIT INT TERM HUP
    failed "$1" "$2" ""
    exit 1
}
mkdir -p "$dist"
name="kazootron-$version"

stage "archiving the source"
# git archive writes its entries in the tree's order, owned by root, with the commit's time, and
# with modes of 0644 and 0755 (its own default leaves them group-writable).
git -c tar.umask=0022 archive --format=tar --prefix="$name/" HEAD | gzip -9 -n >"$dist/$name.tar.gz"
tar -xzf "$dist/$name.tar.gz" -C "$work"
source="$work/$name"

# The build directories lie inside the unpacked source; the compilers write both as ".".
export CXXFLAGS="-ffile-prefix-map=$source=. ${CXXFLAGS:-}"

stage "building the Debian package"
"$source/scripts/package.sh" "$source/build-package" >"$work/package.log" 2>&1 ||
    stage_failed "building the Debian package" "$work/package.log"
package=$(ls "$source"/build-package/kazootron_*.deb)
cp "$package" "$dist/"

stage "building the web edition"
(cd "$source" && KAZOOTRON_WERROR="${KAZOOTRON_WERROR:-OFF}" scripts/web.sh --build-only) \
    >"$work/web.log" 2>&1 || stage_failed "building the web edition" "$work/web.log"
cp "$source/scripts/release/HOSTING.txt" "$source/web-dist/HOSTING.txt"

stage "zipping the web edition"
python3 "$source/scripts/release/reproducible_zip.py" "$dist/kazootron-web-$version.zip" \
    "kazootron-web-$version" "$source/web-dist"

stage "making the one-page edition"
node "$source/scripts/release/single_page.mjs" "$source/web-dist" "$dist/$name.html"

stage "writing SHA256SUMS"
(cd "$dist" && sha256sum "$name.tar.gz" "$(basename "$package")" "kazootron-web-$version.zip" \
    "$name.html" >SHA256SUMS)
stage "the release is in $dist"
