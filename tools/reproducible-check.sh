#!/usr/bin/env bash
# Builds the commit at HEAD twice, in two different folders one after the other, and checks that
# what a release holds came out byte-identical: the Linux library, the DLL, the tool of each
# build, both import libraries, the PDBs and every archive. SOURCE_DATE_EPOCH is the commit's
# time. ORVANE_SKIP_WINDOWS=1 leaves out the Windows build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ORVANE_JOBS:-$(nproc)}
# The commit's time; outside a git checkout (a source archive) the caller's, or that of the
# newest file.
if git rev-parse --verify -q HEAD >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
else
    SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(find . -path './build*' -prune -o -type f -printf '%T@\n' |
        sort -n | tail -1 | cut -d. -f1)}
fi
export SOURCE_DATE_EPOCH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# build_once TREE: the commit unpacked in TREE, built and packaged in TREE/build*.
build_once() {
    local tree=$1
    mkdir -p "$tree"
    if git rev-parse --verify -q HEAD >/dev/null 2>&1; then
        git archive HEAD | tar -x -C "$tree"
    else
        tar -c --exclude='./build*' . | tar -x -C "$tree"
    fi
    echo "reproducible-check: building in $tree at $(date -u +%H:%M:%S)"
    cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_TESTS=OFF \
        >"$tree/configure.log"
    cmake --build "$tree/build" -j"$jobs" >"$tree/build.log"
    (cd "$tree/build" && cpack -B "$tree/packages" >"$tree/cpack.log")
    if [ "${ORVANE_SKIP_WINDOWS:-0}" != 1 ]; then
        cmake -S "$tree" -B "$tree/build-win32" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_TESTS=OFF >"$tree/configure-win32.log"
        cmake --build "$tree/build-win32" -j"$jobs" >"$tree/build-win32.log"
        (cd "$tree/build-win32" && cpack -B "$tree/packages" >"$tree/cpack-win32.log")
    fi
}
first=$work/first/orvane
second=$work/second/elsewhere/orvane-copy
build_once "$first"
build_once "$second"

status=0
compared=0
while read -r file; do
    compared=$((compared + 1))
    if ! cmp -s "$first/$file" "$second/$file"; then
        echo "reproducible-check: $file differs" >&2
        status=1
    fi
done < <(
    cd "$first"
    ls build/liborvane.so.*.*.* build/bin/orvane
    find packages -maxdepth 1 -type f
    if [ "${ORVANE_SKIP_WINDOWS:-0}" != 1 ]; then
        ls build-win32/bin/orvane.dll build-win32/bin/orvane.exe build-win32/bin/orvane.pdb \
            build-win32/bin/orvane.exe.pdb build-win32/liborvane.dll.a build-win32/orvane-msvc.lib
    fi
)
[ $status = 0 ] && echo "reproducible-check: all $compared files are byte-identical"
exit $status
