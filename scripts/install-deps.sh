#!/bin/sh
# Installs the Debian packages that are missing for building and playing the game; with --tests,
# for running its tests too (the web edition's included); with --web, for building the web
# edition only. Says what it installs before it does.
set -eu

# The web edition: Debian's emscripten, node for its tools and the browser tests, the font the
# page draws with, Python's static server, and Chromium for the browser tests.
web_packages="emscripten nodejs xfonts-terminus-dos python3 chromium"

packages="g++ cmake make pkg-config libncurses-dev libsdl2-dev"
case "${1:-}" in
    # ncurses-term holds the descriptions of the terminals the tests play in (xterm-16color,
    # xterm-direct, rxvt-unicode and more) that the base system lacks.
    --tests) packages="$packages libgtest-dev tmux ncurses-term $web_packages" ;;
    --web) packages="$web_packages" ;;
esac

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

# npm comes with some builds of nodejs and as a package of its own with Debian's.
case " $packages " in
    *" nodejs "*)
        if ! command -v npm >/dev/null 2>&1; then
            missing="$missing npm"
        fi
        ;;
esac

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
