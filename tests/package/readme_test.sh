#!/usr/bin/env bash
# What the README promises holds: its definition of GszDefProfileDir, plain and with the
# macro, compiles without a warning as C and as C++, for Linux and, where mingw-w64 is
# installed, for Windows;
# device_info.h, which is C++ only, stops a C compiler with its own message; and its table of
# the DLL's exports names every export.
#   readme_test.sh SOURCE_ROOT
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed -n '/^<!-- host-definition -->$/,/^$/{/^    /s/^    //p}' "$root/README.md" >"$work/host.c"
grep -q 'char GszDefProfileDir\[\]' "$work/host.c" || { echo "no definition found in the README" >&2; exit 1; }
cp "$work/host.c" "$work/host.cpp"
sed -n '/^<!-- host-definition-macro -->$/,/^$/{/^    /s/^    //p}' "$root/README.md" >"$work/macro.c"
grep -q 'ORVANE_DEFINE_PROFILE_DIR' "$work/macro.c" || { echo "no macro use found in the README" >&2; exit 1; }
cp "$work/macro.c" "$work/macro.cpp"
status=0
compile() {
    command -v "$1" >/dev/null || return 0
    "$@" -I"$root" -Wall -Wextra -Werror -c -o "$work/out.o" || { echo "FAIL: $*" >&2; status=1; }
    # The definition is exported data with C linkage.
    nm "$work/out.o" | grep -Eq ' D _?GszDefProfileDir$' || { echo "FAIL: $*: no exported GszDefProfileDir" >&2; status=1; }
}
for source in host macro; do
    for c in gcc clang i686-w64-mingw32-gcc-posix; do compile "$c" "$work/$source.c"; done
    for cxx in g++ clang++ i686-w64-mingw32-g++-posix; do compile "$cxx" -std=c++17 "$work/$source.cpp"; done
done

printf '#include "device_info/device_info.h"\n' >"$work/c_user.c"
if out=$(gcc -I"$root" -c "$work/c_user.c" -o "$work/out.o" 2>&1); then
    echo "FAIL: device_info.h compiled as C" >&2
    status=1
elif ! grep -q 'device_info.h declares C++ functions' <<<"$out"; then
    echo "FAIL: device_info.h from C does not say why: $out" >&2
    status=1
fi
while read -r name; do
    case $name in '' | '#'*) continue ;; esac
    grep -qF "\`$name\`" "$root/README.md" || { echo "FAIL: the README lacks the export $name" >&2; status=1; }
done <"$root/tests/exports-win32.txt"
[ $status = 0 ] && echo "the README's host definition compiles cleanly, device_info.h refuses C, every export is listed"
exit $status
