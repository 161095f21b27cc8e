#!/usr/bin/env bash
# Builds the library and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# The benchmarks are built and run once briefly so that they do not rot; speed is not judged.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON -DORVANE_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# Sanitizer builds and fuzzing (tools/sanitize.sh); ORVANE_QUICK=1 skips them locally.
if [ "${ORVANE_QUICK:-0}" != 1 ]; then
    bash tools/sanitize.sh
fi
