#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian machine, and only what is missing:
# with everything in place it changes nothing and needs no root. Without root it asks sudo.
#   install-deps.sh            everything: both builds, every test, the benchmarks
#   install-deps.sh --linux    what the Linux build of the library and the tool needs
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

# The Linux build: the library, the tool (CLI11 and nlohmann/json, header-only) and its tests.
linux=(cmake ninja-build g++ make libgtest-dev googletest binutils python3 pkgconf
       libcli11-dev nlohmann-json3-dev)
# Sanitizer and fuzzing builds, the convention checks (tools/conventions.sh), the benchmarks'
# peers and plot.
checks=(clang clang-format clang-tidy libclang-rt-14-dev libfmt-dev libstb-dev libfast-float-dev
        python3-matplotlib)
# The release packages and their tests: the .deb's dependencies (dpkg-shlibdeps) and lintian.
checks+=(dpkg-dev lintian)
# The 32-bit Windows build and its tests: mingw-w64's runtime and g++ (for its C++ library and
# a host built by g++), Wine (its 32-bit half from the i386 architecture), clang/lld/llvm, which
# build the DLL and a host of the platform's own ABI, and zip and groff (the man page as text)
# for the release archive.
windows=(g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686 wine wine32:i386 clang lld zip
         groff-base llvm)

case ${1:-} in
--linux) wanted=("${linux[@]}") ;;
"") wanted=("${linux[@]}" "${checks[@]}" "${windows[@]}") ;;
*)
    echo "usage: install-deps.sh [--linux]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} = 0 ]; then
    echo "install-deps.sh: every package needed is installed"
    exit 0
fi
if [ "$(id -u)" != 0 ]; then
    if command -v sudo >/dev/null; then
        exec sudo bash "$0" "$@"
    fi
    echo "install-deps.sh: run as root to install: ${missing[*]}" >&2
    exit 1
fi
echo "install-deps.sh: installing ${missing[*]}"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
    dpkg --add-architecture i386
fi
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
