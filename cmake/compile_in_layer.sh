#!/bin/sh
# The compiler launcher of every layer's files (cmake/layer.cmake): runs the compile, asking the
# compiler to name each header it opens and from where (-H), passes on everything else it says,
# and then has cmake/judge_opened_headers.cmake judge every header opened against the table of
# layers. A header the layer may not include, however the include was spelt, fails the compile
# with the rule, and the object is removed, so that no build takes it as made. A compile given a
# header by its flags (-include, -imacros) is refused before it runs: -H lists none of those.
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
forced=""
for argument in "$@"; do
    case "$previous" in
    -o) object="$argument" ;;
    -c) source="$argument" ;;
    -include | --include | -imacros | --imacros) forced="$previous $argument" ;;
    esac
    case "$argument" in
    # A header forced on the compile is listed by nothing -H says, nor is any it opens.
    -include* | --include* | -imacros* | --imacros*) forced="$argument" ;;
    esac
    previous="$argument"
done
if [ -n "$forced" ]; then
    echo "$source: the compile is given $forced: a layer's file names each header it opens" \
        "with #include, which the layers are judged on; the compiler lists no header forced" \
        "on the compile, nor any it opens" >&2
    exit 1
fi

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
