#!/usr/bin/env bash
# The first command on a fresh Debian machine: installs what the Linux build lacks, builds the
# library and the orvane tool in build/, and shows the device with the identifier 12 (or the
# one given) of the shipped sample tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --linux
cmake -S . -B build -G Ninja
cmake --build build --target orvane_tool
build/bin/orvane --data-root examples/ProgramData show "${1:-12}"
