# shellcheck shell=sh
# Sourced by every script: how each tells what it does and what failed. Every line goes to
# standard error, so that what a script prints on standard output (the game's --help, the
# package's path) stays alone there; a stage is one line, and a failure names its fault in a
# few lines and says where the whole output is. Uses only grep and tail, which install-deps.sh
# has wherever it runs.

# stage WORDS...: the line that says what the script does next.
stage() {
    printf '%s\n' "$*" >&2
}

# failed WHAT LOG [PATTERN [LEAVE_OUT]]: WHAT failed, and the tools' output is in LOG. Shows
# "WHAT failed:", the first lines of LOG that match the extended regular expression PATTERN
# (by default a compiler's errors and warnings) and not LEAVE_OUT, or the end of LOG where no
# line matches or PATTERN is "" (the log of a script, which ends with its own summary), and
# then the log's path.
failed() {
    failed_log=$2
    failed_pattern=${3-error|Error|warning}
    failed_leave_out=${4:-^$}
    echo "$1 failed:" >&2
    if [ -n "$failed_pattern" ] &&
        grep -E "$failed_pattern" "$failed_log" | grep -qvE "$failed_leave_out"; then
        grep -E "$failed_pattern" "$failed_log" | grep -vE -m "$failure_lines_shown" \
            "$failed_leave_out" >&2
    else
        tail -n "$failure_lines_shown" "$failed_log" >&2
    fi
    echo "the whole output is in $failed_log" >&2
}
failure_lines_shown=12
