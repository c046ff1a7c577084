#!/bin/sh
# Runs scripts/install-deps.sh against stand-ins for dpkg-query, apt-get, sudo and id, in one
# of the situations a first ./play meets, and checks what it says and does.
# Usage: install_deps_test.sh SOURCE_DIRECTORY CASE
set -eu
source="$1"
case_name="$2"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
bin="$scratch/bin"
mkdir -p "$bin"
# The few real tools the script uses; nothing else is on its PATH.
for tool in grep mktemp rm tail cat env; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done

# dpkg-query: every package installed but the ones named in $scratch/missing.
stand_in_dpkg() {
    cat >"$bin/dpkg-query" <<STANDIN
#!/bin/sh
for package; do :; done
if grep -qx "\$package" "$scratch/missing"; then
    echo "dpkg-query: no packages found matching \$package" >&2
    exit 1
fi
printf 'install ok installed'
STANDIN
    chmod +x "$bin/dpkg-query"
}
stand_in_id() {
    printf '#!/bin/sh\necho %s\n' "$1" >"$bin/id"
    chmod +x "$bin/id"
}
# apt-get: logs its arguments, prints pages as apt does, and fails if told to.
stand_in_apt() {
    cat >"$bin/apt-get" <<STANDIN
#!/bin/sh
echo "apt-get \$*" >>"$scratch/apt-calls"
i=0
while [ \$i -lt 50 ]; do echo "Get:\$i http://deb.debian.org/debian bookworm/main"; i=\$((i+1)); done
if [ -f "$scratch/apt-fails" ] && [ "\$1" = "install" ]; then
    echo "E: Unable to locate package libsdl2-dev" >&2
    exit 100
fi
STANDIN
    chmod +x "$bin/apt-get"
}
stand_in_sudo() {
    printf '#!/bin/sh\necho "sudo $*" >>"%s/sudo-calls"\nexec "$@"\n' "$scratch" >"$bin/sudo"
    chmod +x "$bin/sudo"
}

run() {
    set +e
    PATH="$bin" KAZOOTRON_NO_INSTALL="${no_install:-}" TMPDIR="$scratch" \
        /bin/sh "$source/scripts/install-deps.sh" "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    set -e
}
fail() {
    echo "$case_name: $*" >&2
    echo "--- standard output:" >&2
    cat "$scratch/out" >&2
    echo "--- standard error:" >&2
    cat "$scratch/err" >&2
    exit 1
}
expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, not $1"; }
expect_error() { grep -q "$1" "$scratch/err" || fail "standard error lacks \"$1\""; }
expect_no_output() { [ ! -s "$scratch/out" ] || fail "it wrote on standard output"; }
expect_silence() {
    if [ -s "$scratch/out" ] || [ -s "$scratch/err" ]; then
        fail "it said something"
    fi
}
expect_no_apt() { [ ! -f "$scratch/apt-calls" ] || fail "apt-get ran: $(cat "$scratch/apt-calls")"; }
expect_lines() {
    lines=$(cat "$scratch/out" "$scratch/err" | grep -c '')
    [ "$lines" -le "$1" ] || fail "$lines lines, more than $1"
}

printf 'libsdl2-dev\ntmux\n' >"$scratch/missing"
case "$case_name" in
SkippedWhenAsked)
    stand_in_dpkg
    stand_in_id 0
    stand_in_apt
    no_install=1 run --tests
    expect_status 0
    expect_silence
    expect_no_apt
    ;;
NoDpkgNamesWhatTheBuildNeeds)
    stand_in_id 0
    stand_in_apt
    run --tests
    expect_status 0
    expect_error "nothing (no dpkg here)"
    expect_error "SDL2"
    expect_error "GoogleTest"
    expect_no_output
    expect_no_apt
    ;;
NothingMissingSaysNothing)
    : >"$scratch/missing"
    stand_in_dpkg
    stand_in_id 1000
    stand_in_apt
    run --tests
    expect_status 0
    expect_silence
    expect_no_apt
    ;;
NoRootNoSudoNamesThePackagesAndStops)
    stand_in_dpkg
    stand_in_id 1000
    stand_in_apt
    run --tests
    expect_status 1
    expect_error "libsdl2-dev tmux"
    expect_no_apt
    if grep -q "installing" "$scratch/out" "$scratch/err"; then
        fail "it claims to install"
    fi
    ;;
RootInstallsInOneLine)
    stand_in_dpkg
    stand_in_id 0
    stand_in_apt
    run --tests
    expect_status 0
    expect_error "^installing: libsdl2-dev tmux$"
    expect_no_output
    expect_lines 1
    grep -q "install -y libsdl2-dev tmux" "$scratch/apt-calls" || fail "apt-get install was not run"
    [ -z "$(find "$scratch" -maxdepth 1 -name 'kazootron-install.*')" ] || fail "the log was kept"
    ;;
SudoInstallsForAUser)
    stand_in_dpkg
    stand_in_id 1000
    stand_in_apt
    stand_in_sudo
    run
    expect_status 0
    expect_error "^installing: libsdl2-dev$"
    expect_no_output
    grep -q "sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y libsdl2-dev" \
        "$scratch/sudo-calls" || fail "apt-get install did not go through sudo"
    ;;
FailedInstallShowsItsLog)
    stand_in_dpkg
    stand_in_id 0
    stand_in_apt
    touch "$scratch/apt-fails"
    run --tests
    expect_status 1
    expect_error "^installing failed:$"
    expect_error "^the whole output is in $scratch/kazootron-install"
    expect_error "Unable to locate package libsdl2-dev"
    expect_lines 8
    ;;
*)
    echo "no such case: $case_name" >&2
    exit 2
    ;;
esac
