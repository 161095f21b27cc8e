#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian machine (run as root).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
# Wine runs the 32-bit Windows build; its 32-bit half comes from the i386 architecture.
dpkg --add-architecture i386
apt-get update
apt-get install -y --no-install-recommends \
    cmake ninja-build g++ make libgtest-dev googletest binutils python3 \
    clang libclang-rt-14-dev pkgconf \
    libfmt-dev libstb-dev libfast-float-dev python3-matplotlib \
    libcli11-dev nlohmann-json3-dev
# The 32-bit Windows build and its tests: mingw-w64, Wine, and clang/lld for a host of the
# platform's own ABI.
apt-get install -y --no-install-recommends \
    g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686 \
    wine wine32:i386 clang lld llvm
