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

# A .cpp is built only when a CMakeLists.txt or .cmake file of its folder or above names it:
# by its path from that file's folder (with or without .cpp), or as ${folder}/NAME.cpp.
if ! tracked '*.cpp' | python3 -c '
import os, re, sys
lists = sys.argv[1:]
texts = {path: open(path).read() for path in lists}
missing = 0
for source in sys.stdin.read().split():
    found = False
    for path, text in texts.items():
        folder = os.path.dirname(path)
        if folder and not source.startswith(folder + "/"):
            continue
        rel = os.path.relpath(source, folder or ".")
        names = [re.escape(rel), re.escape(rel[:-4]), r"\}/" + re.escape(os.path.basename(rel))]
        if any(re.search(r"(?<![\w/.-])" + n + r"(?![\w/.-])", text) for n in names[:2]) or \
                re.search(names[2] + r"(?![\w/.-])", text):
            found = True
            break
    if not found:
        print(f"conventions: {source} is not listed in any CMakeLists.txt", file=sys.stderr)
        missing += 1
sys.exit(1 if missing else 0)
' $(tracked '*CMakeLists.txt' '*.cmake'); then
    status=1
fi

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
