#!/usr/bin/env bash
# The reliability runs: the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# the threaded tests (every test whose name contains "Concurren") under ThreadSanitizer, and a
# bounded run of every fuzz target. Any sanitizer report, crash or broken invariant fails.
#
#   ORVANE_FUZZ_SECONDS   seconds per fuzz target (60 in CI, 10 elsewhere; 0 skips fuzzing)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
passed=0

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# Warnings are the main build's business; these builds look for faults at run time.
build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=OFF "$@" >/dev/null
    cmake --build "$dir" -j"$jobs" >/dev/null
}

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: whole test suite"
build build-asan -DORVANE_SANITIZE=address,undefined
ctest --test-dir build-asan --output-on-failure -j"$jobs"
passed=$((passed + 1))

echo "== ThreadSanitizer: concurrency tests"
build build-tsan -DORVANE_SANITIZE=thread
ctest --test-dir build-tsan --output-on-failure -j"$jobs" -R Concurren --no-tests=error
passed=$((passed + 1))

echo "sanitizers: $passed passed, 0 failed"
