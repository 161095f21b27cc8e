#!/usr/bin/env bash
# The reliability runs: the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# the threaded tests (CTest label "threads") under ThreadSanitizer, and a bounded run of every
# fuzz target. Any sanitizer report, crash or broken invariant fails.
#
#   ORVANE_FUZZ_SECONDS   seconds per fuzz target (60 in CI, 10 elsewhere; 0 skips fuzzing)
# A fuzz target that fails leaves its log and the input that broke it in build-fuzz/work/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ORVANE_JOBS:-$(nproc)}
passed=0

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# fuzz_target TARGET SECONDS WORK TMP: runs one fuzz target for SECONDS on its seed corpus, with
# its dictionary, keeping the inputs it adds in WORK/NAME apart from the seeds and its files in
# TMP. Prints one line; on a failure also the end of its log, and returns 255 (which stops xargs).
fuzz_target() {
    local target=$1 seconds=$2 work=$3 tmp=$4
    local name=${target%_fuzz}
    local dict=tests/fuzz/$name.dict options=()
    [ -f "$dict" ] || dict=tests/fuzz/${name%%_*}.dict
    [ -f "$dict" ] && options+=("-dict=$dict")
    mkdir -p "$work/$name"
    if TMPDIR=$tmp "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 \
        -artifact_prefix="$work/$name-" "${options[@]}" \
        "$work/$name" "tests/fuzz/corpus/$name" >"$work/$name.log" 2>&1; then
        echo "fuzz $name: $(grep -o "Done [0-9]* runs" "$work/$name.log" | tail -n 1), no fault"
    else
        echo "fuzz $name: FAILED (log and input in $work)"
        tail -n 60 "$work/$name.log"
        return 255
    fi
}

# Warnings are the main build's business; these builds look for faults at run time.
# build DIR TARGET CMAKE-ARGS...; the target "all" builds everything.
build() {
    local dir=$1 target=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=OFF "$@" >/dev/null
    cmake --build "$dir" -j"$jobs" --target "$target" >/dev/null
}

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: whole test suite"
build build-asan all -DORVANE_SANITIZE=address,undefined
ctest --test-dir build-asan --output-on-failure -j"$jobs"
passed=$((passed + 1))

echo "== ThreadSanitizer: the threaded tests (label threads)"
build build-tsan orvane_tests -DORVANE_SANITIZE=thread
ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L threads --no-tests=error
passed=$((passed + 1))

seconds=${ORVANE_FUZZ_SECONDS:-$([ "${CI:-}" = true ] && echo 60 || echo 10)}
if [ "$seconds" -gt 0 ]; then
    echo "== libFuzzer: every target for ${seconds}s"
    CC=clang CXX=clang++ build build-fuzz orvane_fuzz_targets -DORVANE_SANITIZE=address,undefined -DORVANE_FUZZ=ON \
        -DORVANE_TESTS=OFF
    # The writer's files go to memory when it can, where flushing them costs nothing.
    work=build-fuzz/work
    rm -rf "$work"
    mkdir -p "$work"
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        fuzz_tmp=$(mktemp -d /dev/shm/orvane-fuzz.XXXXXX)
    else
        fuzz_tmp=$(mktemp -d "$PWD/$work/tmp.XXXXXX")
    fi
    trap 'rm -rf "$fuzz_tmp"' EXIT
    targets=$(cd build-fuzz/tests/fuzz && ls -- *_fuzz)
    export -f fuzz_target
    # Each target runs on a core of its own; xargs stops at the first failure.
    printf '%s\n' $targets |
        xargs -P "$jobs" -I{} bash -c 'fuzz_target "$@"' _ {} "$seconds" "$work" "$fuzz_tmp"
    passed=$((passed + $(printf '%s\n' $targets | wc -l)))
fi

echo "sanitizers and fuzzing: $passed passed, 0 failed"
