#!/bin/sh
# Installs the Debian packages that are missing for building and playing the game, and, with
# --tests, for running its tests. Says what it installs before it does.
set -eu

packages="g++ cmake make pkg-config libncurses-dev libsdl2-dev"
if [ "${1:-}" = "--tests" ]; then
    # ncurses-term holds the descriptions of the terminals the tests play in (xterm-16color,
    # xterm-direct, rxvt-unicode and more) that the base system lacks.
    packages="$packages libgtest-dev tmux ncurses-term"
fi

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Installing the missing Debian packages:$missing"
if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
else
    echo "Please install them as root: apt-get install$missing" >&2
    exit 1
fi
