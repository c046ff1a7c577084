#!/bin/sh
# Makes the release twice from the same commit, in two clones at different paths, with another
# time zone, umask and hour on the clock the second time, and checks that every file is the
# same byte for byte, SHA256SUMS included, and that no build directory is written into any of
# them. Where files differ, diffoscope (if installed) says why.
# Usage: reproducible_release_test.sh PROJECT_SOURCE_DIR
set -eu
source_dir="$1"
if ! git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null 2>&1; then
    echo "skipped: a release is made from a git checkout, and $source_dir is not one"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kazootron-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM HUP
commit=$(git -C "$source_dir" rev-parse HEAD)
git clone -q --no-local "$source_dir" "$work/first"
git clone -q --no-local "$source_dir" "$work/a/much/longer/path/second"
git -C "$work/first" checkout -q "$commit"
git -C "$work/a/much/longer/path/second" checkout -q "$commit"

echo "first release"
(cd "$work/first" && TZ=UTC scripts/release.sh "$work/dist-first") 2>"$work/first.log" ||
    { cat "$work/first.log"; exit 1; }
echo "second release, elsewhere and an hour later"
later=""
if command -v faketime >/dev/null 2>&1; then
    later="faketime -f +1h"
fi
(cd "$work/a/much/longer/path/second" && umask 077 && TZ=Pacific/Auckland \
    $later scripts/release.sh "$work/dist-second") 2>"$work/second.log" ||
    { cat "$work/second.log"; exit 1; }

status=0
# The names of the first release's files, as the arguments.
set --
for path in "$work"/dist-first/*; do
    [ -e "$path" ] && set -- "$@" "${path##*/}"
done
if [ $# -ne 5 ]; then
    echo "the release has $# files, not 5: $*"
    status=1
fi
for file in "$@"; do
    if cmp -s "$work/dist-first/$file" "$work/dist-second/$file"; then
        echo "same: $file"
    else
        echo "DIFFERENT: $file"
        status=1
        if command -v diffoscope >/dev/null 2>&1; then
            diffoscope "$work/dist-first/$file" "$work/dist-second/$file" | head -n 60 || true
        fi
    fi
done

# The source archive's files are the owner's to change alone: 0644, or 0755 for a program or a
# directory.
modes=$(tar -tvzf "$work"/dist-first/kazootron-*.tar.gz | awk '{ print $1 }' | sort | uniq -c |
    tr -s ' \n' '  ')
echo "modes in the source archive:$modes"
if tar -tvzf "$work"/dist-first/kazootron-*.tar.gz |
    grep -vE "^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x|lrwxrwxrwx) root/root "; then
    echo "the entries above have other modes or owners"
    status=1
fi

# No file may name the directories it was built in.
mkdir -p "$work/contents/deb" "$work/contents/tar" "$work/contents/zip"
dpkg-deb -x "$work"/dist-first/kazootron_*.deb "$work/contents/deb"
tar -xzf "$work"/dist-first/kazootron-*.tar.gz -C "$work/contents/tar"
python3 -m zipfile -e "$work"/dist-first/kazootron-web-*.zip "$work/contents/zip"
cp "$work"/dist-first/kazootron-*.html "$work/contents/"
# (release.sh builds in a directory made from the template kazootron-release.XXXXXX.)
if grep -rl -e "$work" "$work/contents" ||
    grep -rhoaE "kazootron-release\.[A-Za-z0-9]{6}" "$work/contents" | grep -v XXXXXX; then
    echo "the files above name a build directory"
    status=1
fi
exit $status
