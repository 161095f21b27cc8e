#!/usr/bin/env bash
# Builds the library and runs the whole test suite: the Linux build in build/, then the 32-bit
# Windows build in build-win32/ under Wine (ORVANE_SKIP_WINDOWS=1 skips the latter).
set -euo pipefail
cd "$(dirname "$0")/.."
# ORVANE_JOBS sets the number of build and test jobs (default: one per processor), here and in
# the scripts this one runs.
jobs=${ORVANE_JOBS:-$(nproc)}
case $jobs in '' | *[!0-9]* | 0*)
    echo "check.sh: ORVANE_JOBS must be a positive number of jobs, not '$jobs'" >&2
    exit 2
    ;;
esac
export ORVANE_JOBS=$jobs
# The benchmarks of both targets are built and run once briefly so that they do not rot; speed
# is not judged.
# The suite includes the convention checks (tools/conventions.sh: formatting, source lists,
# names) of the Linux build's sources.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON -DORVANE_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# Sanitizer builds and fuzzing (tools/sanitize.sh); ORVANE_QUICK=1 skips them locally.
if [ "${ORVANE_QUICK:-0}" != 1 ]; then
    bash tools/sanitize.sh
    # Two builds of the commit in two folders give the same bytes.
    bash tools/reproducible-check.sh
fi

if [ "${ORVANE_SKIP_WINDOWS:-0}" = 1 ]; then
    echo "Windows build skipped (ORVANE_SKIP_WINDOWS=1)"
    exit 0
fi
cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON -DORVANE_BENCH=ON
cmake --build build-win32 -j"$jobs"
status=0
# The names of the Windows build's own sources (platform/win32/ among them).
bash tools/conventions.sh build-win32 || status=$?
ctest --test-dir build-win32 --output-on-failure -j"$jobs" || status=$?
# Wine's server and service processes for the tests' prefix are not needed any more.
WINEPREFIX="$PWD/build-win32/wineprefix" wineserver -k 2>/dev/null || true
exit $status
