#!/bin/sh
# What scripts/web.sh says about the port it is asked to serve on, before it builds anything:
# a port another server holds, a port that is no number, and --port with nothing after it are
# each one line on stderr and status 2.
# Usage: web_script_test.sh SOURCE_DIRECTORY SITUATION
set -eu
source="$1"
situation="$2"
scratch=$(mktemp -d)
holder=""
cleanup() {
    [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "$*" >&2
    echo "stdout:" >&2
    cat "$scratch/out" >&2
    echo "stderr:" >&2
    cat "$scratch/err" >&2
    exit 1
}

case "$situation" in
    PortInUse)
        # Another server holds a port the system chose; it says which once it listens, and
        # holds it until the test ends.
        python3 -c '
import socket, time
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen()
print(server.getsockname()[1], flush=True)
time.sleep(60)
' >"$scratch/port" 2>/dev/null &
        holder=$!
        ;;
esac

case "$situation" in
    PortInUse)
        for _ in $(seq 100); do
            [ -s "$scratch/port" ] && break
            sleep 0.05
        done
        port=$(cat "$scratch/port")
        [ -n "$port" ] || fail "the holding server did not start"
        set -- --port "$port"
        expected="port $port is in use"
        ;;
    PortNotANumber)
        set -- --port 80a
        expected='the port must be a number from 1 to 65535, not "80a"'
        ;;
    PortOutOfRange)
        set -- --port=70000
        expected="the port must be a number from 1 to 65535, not 70000"
        ;;
    PortWithoutNumber)
        set -- --build-only --port
        expected="usage: scripts/web.sh [--build-only] [--port N]"
        ;;
    *)
        echo "no situation $situation" >&2
        exit 2
        ;;
esac

set +e
"$source/scripts/web.sh" "$@" >"$scratch/out" 2>"$scratch/err"
status=$?
set -e
[ "$status" -eq 2 ] || fail "status $status, not 2"
[ "$(grep -c '' "$scratch/err")" -eq 1 ] || fail "not one line on stderr"
grep -qF "$expected" "$scratch/err" || fail "stderr does not say: $expected"
[ ! -s "$scratch/out" ] || fail "it went on (to build or serve)"
