#!/usr/bin/env bash
# The README's quick start holds: its program and CMakeLists.txt, taken from the README, build
# without a warning against the installed package and print the line the README shows, on the
# sample tree.
#   quick_start_test.sh BUILD SOURCE_ROOT GENERATOR COMPILER
set -euo pipefail
build=$1 root=$2 generator=$3 compiler=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The indented block after a marker line of the README (empty lines within it too), without its
# indentation.
block() {
    awk -v marker="<!-- $1 -->" '
        $0 == marker { inside = 1; next }
        inside && /^    / { while (blank > 0) { print ""; blank-- } print substr($0, 5); next }
        inside && /^$/ { blank++; next }
        inside { exit }' "$root/README.md"
}
mkdir "$work/project"
block quick-start-cpp >"$work/project/quick_start.cpp"
block quick-start-cmake >"$work/project/CMakeLists.txt"
expected=$(block quick-start-output)
for f in quick_start.cpp CMakeLists.txt; do
    [ -s "$work/project/$f" ] || { echo "the README has no quick start $f" >&2; exit 1; }
done
[ -n "$expected" ] || { echo "the README shows no output of the quick start" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$work/project" -B "$work/project/build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/cmake.log" ||
    { cat "$work/cmake.log"; exit 1; }
cmake --build "$work/project/build" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
got=$(PROGRAMDATA=$root/examples/ProgramData "$work/project/build/quick_start")
[ "$got" = "$expected" ] || { echo "the quick start printed '$got', expected '$expected'" >&2; exit 1; }
echo "the README's quick start builds against the installed package and prints its line"
