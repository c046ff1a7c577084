#!/bin/sh
# Renders the man page as man(1) does for a reader, fails on any warning groff gives, and
# checks that the page carries the game's version.
# Usage: man_page_test.sh MAN PAGE VERSION
set -eu
man="$1"
page="$2"
version="$3"
warnings=$(MANWIDTH=80 "$man" --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    printf 'man --warnings -l %s:\n%s\n' "$page" "$warnings" >&2
    exit 1
fi
rendered=$(MANWIDTH=80 "$man" -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" FILES; do
    if ! printf '%s\n' "$rendered" | grep -q "^$section"; then
        echo "the man page has no $section section" >&2
        exit 1
    fi
done
if ! printf '%s\n' "$rendered" | grep -q "kazootron $version"; then
    echo "the man page does not give version $version" >&2
    exit 1
fi
