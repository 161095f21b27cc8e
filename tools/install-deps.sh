#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian machine (run as root).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    cmake ninja-build g++ make libgtest-dev googletest binutils python3 \
    clang libclang-rt-14-dev pkgconf \
    libbenchmark-dev libfmt-dev libstb-dev libfast-float-dev
