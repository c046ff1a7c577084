#!/bin/sh
# Runs one linter over every file of its kind in the source tree, and fails naming each file and
# line it finds at fault, with the command that fixes them where there is one:
#   - clang-format: every C++ file, against the committed .clang-format (clang-format 14);
#   - shellcheck: every shell script, *.sh and each program whose first line names sh or bash;
#   - eslint: every JavaScript file, by eslint.config.mjs, warnings included (which holds the
#     page's files to 400 lines and their functions to 80);
#   - sizes: every C++ file of the game (not the tests, the benchmark, the fuzzers or the tools)
#     within 400 lines, and each of its functions within 80.
# The files are found when it runs, so a new one is checked without configuring again. Build
# directories, node_modules and what the scripts make are not the game's files and are left out.
# A linter that is not installed skips the test (status 77), and in CI (CI=true) fails it: there
# the install step should have put it in place.
# Usage: lint.sh LINTER SOURCE_DIRECTORY
set -eu
linter="$1"
cd "$2"

missing() {
    if [ "${CI:-}" = "true" ]; then
        echo "$1; CI=true: the install step should have provided it" >&2
        exit 1
    fi
    echo "skipped: $1"
    exit 77
}

# The source tree's files of a kind (the find tests given), one path a line from the top.
source_files() {
    find . \( -path ./.git -o -path ./node_modules -o -path './build*' -o -path ./web-dist \
        -o -path ./dist -o -path ./stage -o -path ./.cache \) -prune -o -type f \( "$@" \) -print |
        sed 's|^\./||' | sort
}

shell_scripts() {
    source_files -name '*.sh' -o -perm -u+x | while IFS= read -r file; do
        case "$file" in
        *.sh) echo "$file" ;;
        *) head -n 1 "$file" | grep -qE '^#! *(/bin/|/usr/bin/env +)(ba)?sh\b' && echo "$file" ;;
        esac
    done
}

case "$linter" in
clang-format)
    formatter=$(command -v clang-format-14 || true)
    if [ -z "$formatter" ] && clang-format --version 2>/dev/null | grep -q "version 14\."; then
        formatter=$(command -v clang-format)
    fi
    [ -n "$formatter" ] || missing "clang-format 14 is not installed (Debian: clang-format-14)"
    files=$(source_files -name '*.cpp' -o -name '*.h')
    # One line a fault: "file:line:column: error: code should be clang-formatted".
    # shellcheck disable=SC2086 # one word a file; no file of the game has a space in its name
    if ! "$formatter" --dry-run -Werror $files 2>"${TMPDIR:-/tmp}/lint.$$"; then
        grep -E '^[^ ].*:[0-9]+:[0-9]+: ' "${TMPDIR:-/tmp}/lint.$$" >&2 || cat "${TMPDIR:-/tmp}/lint.$$" >&2
        faulty=$(grep -oE '^[^ :]+:[0-9]+:[0-9]+: ' "${TMPDIR:-/tmp}/lint.$$" | cut -d: -f1 |
            sort -u | paste -sd ' ')
        rm -f "${TMPDIR:-/tmp}/lint.$$"
        echo "not formatted as .clang-format says; fix them from the source directory with:" >&2
        echo "    ${formatter##*/} -i $faulty" >&2
        echo "or every C++ file with:" >&2
        echo "    git ls-files '*.cpp' '*.h' | xargs ${formatter##*/} -i" >&2
        exit 1
    fi
    rm -f "${TMPDIR:-/tmp}/lint.$$"
    echo "$(echo "$files" | grep -c '') C++ files formatted as .clang-format says"
    ;;
shellcheck)
    command -v shellcheck >/dev/null 2>&1 || missing "shellcheck is not installed (Debian: shellcheck)"
    files=$(shell_scripts)
    # Every severity, the notes too; -x follows the scripts' shared file (scripts/lib), which
    # each names with a "shellcheck source=" line relative to the source directory.
    # shellcheck disable=SC2086 # one word a file
    shellcheck -x --severity=style -f gcc $files
    echo "$(echo "$files" | grep -c '') shell scripts pass shellcheck"
    ;;
eslint)
    command -v node >/dev/null 2>&1 || missing "node is not installed (Debian: nodejs)"
    [ -x node_modules/.bin/eslint ] ||
        missing "ESLint is not installed in node_modules (scripts/install-node-packages.sh installs it)"
    # One line a fault, "file:line:column: rule: message", by a formatter beside this script.
    node_modules/.bin/eslint --max-warnings 0 --format "$(dirname "$0")/eslint_lines.mjs" .
    ;;
sizes)
    command -v python3 >/dev/null 2>&1 || missing "python3 is not installed (Debian: python3)"
    # shellcheck disable=SC2046 # one word a file
    python3 "$(dirname "$0")/sizes.py" $(source_files \( -name '*.cpp' -o -name '*.h' \) |
        grep -vE '^(tests|bench|fuzz|tools)/')
    ;;
*)
    echo "usage: lint.sh clang-format|shellcheck|eslint|sizes SOURCE_DIRECTORY" >&2
    exit 2
    ;;
esac
