#!/usr/bin/env bash
# Checks the tree's conventions, cheaply enough for every run of tools/check.sh:
#   - every C++ file is formatted as .clang-format says (clang-format --dry-run --Werror);
#   - every source file is named in a CMakeLists.txt, so that none is left out of a build;
#   - the names follow .clang-tidy (readability-identifier-naming), for the sources of each
#     build folder given (their compile_commands.json), the fuzz targets with plain flags.
#   conventions.sh [BUILD_DIR...]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ORVANE_JOBS:-$(nproc)}
status=0

# The tree's files of the given patterns: git's list, or (outside a checkout) every such file
# but the build folders'.
tracked() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files "$@"
    else
        local pattern args=()
        for pattern in "$@"; do args+=(-o -path "./$pattern"); done
        find . -path './build*' -prune -o \( -false "${args[@]}" \) -type f -print | sed 's|^\./||'
    fi
}

mapfile -t sources < <(tracked '*.cpp' '*.h' '*.c')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "conventions: run clang-format -i on the files above" >&2
    status=1
fi

# A .cpp is built only when a CMakeLists.txt (or a .cmake file) names it; examples' and the
# package test's are named there too.
mapfile -t lists < <(tracked '*CMakeLists.txt' '*.cmake')
for file in $(tracked '*.cpp'); do
    name=$(basename "$file")
    if ! grep -qw -- "${name%.cpp}\(\.cpp\)\?" "${lists[@]}"; then
        echo "conventions: $file is not listed in any CMakeLists.txt" >&2
        status=1
    fi
done

# The tree's own sources among a build's compile commands.
own_sources() {
    python3 - "$1" <<'PY'
import json, os, sys
root = os.getcwd()
for entry in json.load(open(os.path.join(sys.argv[1], "compile_commands.json"))):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if not path.startswith(("..", "build")):
        print(path)
PY
}
tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT
for dir in "$@"; do
    if [ ! -f "$dir/compile_commands.json" ]; then
        echo "conventions: $dir has no compile_commands.json (configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON)" >&2
        status=1
        continue
    fi
    own_sources "$dir" | sort -u | xargs -P"$jobs" -n4 clang-tidy -p "$dir" --quiet \
        >>"$tidy_log" 2>/dev/null || status=1
done
if [ $# -gt 0 ]; then
    # The fuzz targets need clang's fuzzer build; their names are checked with plain flags.
    tracked 'tests/fuzz/*.cpp' | xargs -P"$jobs" -n2 sh -c \
        'clang-tidy --quiet "$@" -- -std=c++17 -I. 2>/dev/null' tidy >>"$tidy_log" || status=1
fi
if grep -q "error:\|warning:" "$tidy_log"; then
    grep -A3 "error:\|warning:" "$tidy_log" >&2
    echo "conventions: names that break .clang-tidy (mark a platform's or the API's own name with NOLINT and say why)" >&2
    status=1
fi
[ $status = 0 ] && echo "conventions: formatting, source lists and names hold"
exit $status
