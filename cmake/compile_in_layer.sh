#!/bin/sh
# The compiler launcher of every layer's files (cmake/layer.cmake): runs the compile, asking the
# compiler to name each header it opens and from where (-H), passes on everything else it says,
# and then has cmake/judge_opened_headers.cmake judge every header opened against the table of
# layers. A header the layer may not include, however the include was spelt, fails the compile
# with the rule, and the object is removed, so that no build takes it as made.
# Usage: compile_in_layer.sh CMAKE SOURCE_ROOT BINARY_ROOT LAYER COMPILER [ARGUMENT]...
set -u
cmake="$1"
source_root="$2"
binary_root="$3"
layer="$4"
shift 4

object=""
source=""
previous=""
for argument in "$@"; do
    case "$previous" in
    -o) object="$argument" ;;
    -c) source="$argument" ;;
    esac
    previous="$argument"
done

opened=$(mktemp) || exit 1
trap 'rm -f "$opened"' EXIT
"$@" -H 2>"$opened"
status=$?
# What the compiler said, without its list of the headers opened (lines of dots and a path) and
# without GCC's advice on include guards that -H adds at the end.
grep -v '^\.\.* ' "$opened" | sed '/^Multiple include guards may be useful for:$/,$d' >&2
if [ "$status" -ne 0 ]; then
    exit "$status"
fi
if ! "$cmake" "-DSOURCE_ROOT=$source_root" "-DBINARY_ROOT=$binary_root" "-DLAYER=$layer" \
    "-DSOURCE=$source" "-DOPENED=$opened" \
    -P "$(dirname "$0")/judge_opened_headers.cmake"; then
    if [ -n "$object" ] && [ "$object" != /dev/null ]; then
        rm -f "$object"
    fi
    exit 1
fi
