#!/bin/sh
# Builds the terminal edition and its tests for another Debian architecture with Debian's cross
# compiler, in build-ARCH, and runs the unit tests, the golden games among them, under
# qemu-user, ending as every test run does with CTest's summary. s390x is big-endian, i386 and
# armhf are 32-bit: the game is exact only if every golden game replays as it does on x86-64
# and every recording and game code written there is the same bytes.
# Installs what it needs first: crossbuild-essential-ARCH, qemu-user and mmdebstrap, which
# unpacks the target's libc6-dev, libstdc++-12-dev, libncurses-dev, libsdl2-dev and libgtest-dev
# into build-ARCH/sysroot. KAZOOTRON_JOBS (8 unless set) bounds the build's and the tests'
# parallelism. Runs as root (mmdebstrap unpacks the packages as their owners).
# Usage: scripts/cross-test.sh ARCH [CTEST-ARGUMENT]...   (s390x, i386, armhf, arm64, ...)
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/stages.sh
. scripts/lib/stages.sh
if [ $# -eq 0 ] || [ -z "$1" ]; then
    echo "usage: scripts/cross-test.sh ARCH [CTEST-ARGUMENT]...: ARCH is a Debian architecture," \
        "such as s390x, i386 or armhf" >&2
    exit 2
fi
arch="$1"
shift
jobs="${KAZOOTRON_JOBS:-8}"
build="build-$arch"

scripts/install-deps.sh dpkg-dev
host=$(dpkg --print-architecture)
if [ "$arch" = "$host" ]; then
    echo "scripts/cross-test.sh: $arch is this machine's own architecture; ./run-tests tests it" >&2
    exit 2
fi
if ! triplet=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null); then
    echo "scripts/cross-test.sh: \"$arch\" is not a Debian architecture (dpkg-architecture -L" \
        "lists them)" >&2
    exit 2
fi
gnu_type=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
cpu=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
# qemu names its user-mode emulators by the CPU, with a few names of its own.
case "$cpu" in
i?86) qemu="qemu-i386" ;;
arm) qemu="qemu-arm" ;;
powerpc64le) qemu="qemu-ppc64le" ;;
mips64el) qemu="qemu-mips64el" ;;
*) qemu="qemu-$cpu" ;;
esac

scripts/install-deps.sh "crossbuild-essential-$arch" qemu-user mmdebstrap ninja-build cmake

# The target's libraries come from the same archive as this machine's, but into a root of their
# own rather than beside this machine's (multiarch): an architecture that the security archive no
# longer carries (s390x after bookworm's end of life) has no versions that match the ones
# installed here, and dpkg installs a library for two architectures only at one version. The root
# holds the target's packages at one consistent version, in their multiarch folders, unpacked
# without running anything of theirs. Made again when the list of packages changes.
root="$build/sysroot"
packages="libc6-dev,libstdc++-12-dev,libncurses-dev,libsdl2-dev,libgtest-dev"
if [ "$(cat "$root.packages" 2>/dev/null)" != "$packages" ]; then
    stage "unpacking the $arch packages: $packages"
    mkdir -p "$build"
    rm -rf "$root" "$root.packages"
    # This machine's own lists of sources, so that the root comes from the same archive.
    sources=$(find /etc/apt/sources.list /etc/apt/sources.list.d \
        \( -name '*.list' -o -name '*.sources' \) -type f 2>/dev/null | sort)
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    # shellcheck disable=SC2086 # one argument a file of sources
    mmdebstrap --variant=extract --arch="$arch" --include="$packages" "$suite" "$root" \
        $sources >"$build/sysroot.log" 2>&1 ||
        { failed "unpacking the $arch packages" "$build/sysroot.log" "^E:"; exit 1; }
    # qemu looks for every absolute path in the root first: the programs must find this
    # machine's /dev/null and terminals there, not the root's stand-ins for them.
    rm -rf "${root:?}/dev"
    echo "$packages" >"$root.packages"
fi
root=$(cd "$root" && pwd)

# pkg-config and CMake look for the target's libraries in the root only, and CMake runs every
# test program, at discovery as in the run, through qemu, which loads the target's libraries
# from the root too.
export PKG_CONFIG_SYSROOT_DIR="$root"
export PKG_CONFIG_LIBDIR="$root/usr/lib/$triplet/pkgconfig:$root/usr/share/pkgconfig"
export KAZOOTRON_JOBS="$jobs"
scripts/build.sh "$build" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="$cpu" \
    -DCMAKE_CXX_COMPILER="$gnu_type-g++" -DCMAKE_SYSROOT="$root" \
    -DCMAKE_LIBRARY_ARCHITECTURE="$triplet" -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER \
    -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY -DPKG_CONFIG_EXECUTABLE="$(command -v pkg-config)" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v "$qemu");-L;$root" \
    -DKAZOOTRON_WERROR="${KAZOOTRON_WERROR:-OFF}"
exec scripts/ctest.sh "$build" -L unit -j "$jobs" "$@"
