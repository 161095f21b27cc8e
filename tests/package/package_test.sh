#!/usr/bin/env bash
# Installs the build into a temporary prefix, or with "archive" unpacks its release .tar.gz into
# a clean folder, then builds and runs a small consumer against it, once through find_package
# and once through pkg-config. The archive's binaries are stripped, with their debug
# information found by build ID.
#   package_test.sh BUILD SOURCE GENERATOR COMPILER [archive VERSION]
set -euo pipefail
build=$1 source=$2 generator=$3 compiler=$4 mode=${5:-install} version=${6:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

if [ "$mode" = archive ]; then
    (cd "$build" && cpack -G TGZ -B "$work/packages" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
    mkdir "$work/unpacked"
    tar -xzf "$work/packages/orvane-$version-linux-$(uname -m).tar.gz" -C "$work/unpacked"
    mv "$work/unpacked/orvane-$version-linux-$(uname -m)" "$prefix"
    for f in share/doc/orvane/README.md share/doc/orvane/LICENSE share/doc/orvane/CHANGELOG.md \
        share/doc/orvane/copyright; do
        [ -f "$prefix/$f" ] || { echo "not in the archive: $f" >&2; exit 1; }
    done
    grep -qF "set(PACKAGE_VERSION \"$version\")" "$prefix/lib/cmake/orvane/orvaneConfigVersion.cmake" ||
        { echo "the CMake package's version is not $version" >&2; exit 1; }
else
    cmake --install "$build" --prefix "$prefix" >/dev/null
fi
libdir=$(find "$prefix" -name 'liborvane.so.*.*.*' -printf '%h\n')
if [ "$mode" = archive ]; then
    for binary in "$libdir"/liborvane.so.*.*.* "$prefix/bin/orvane"; do
        ! readelf -S "$binary" | grep -qE '\.(symtab|debug_info)' || { echo "not stripped: $binary" >&2; exit 1; }
        id=$(readelf -n "$binary" | sed -n 's/.*Build ID: //p')
        debug=$prefix/lib/debug/.build-id/${id:0:2}/${id:2}.debug
        readelf -S "$debug" | grep -q '\.debug_info' || { echo "no debug information for $binary" >&2; exit 1; }
        readelf -p .gnu_debuglink "$binary" | grep -qF "${id:2}.debug" ||
            { echo "$binary does not link its debug file" >&2; exit 1; }
    done
fi
for f in include/orvane/text/ltext.h include/orvane/device_info/device_info.h include/orvane/module/orvane_api.h \
    share/man/man1/orvane.1.gz share/bash-completion/completions/orvane; do
    [ -f "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
[ -L "$libdir/liborvane.so" ] || { echo "no liborvane.so link" >&2; exit 1; }
soname=$(readelf -d "$libdir"/liborvane.so.*.*.* | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')
[ "$soname" = liborvane.so.1 ] || { echo "unexpected SONAME: $soname" >&2; exit 1; }
[ -e "$libdir/$soname" ] || { echo "no $soname" >&2; exit 1; }

expected="0 Unknown hello 2.5"
check() {
    local got
    got=$("$@" "$work/no such file.ini")
    [ "$got" = "$expected" ] || { echo "$1 printed '$got', expected '$expected'" >&2; exit 1; }
}

cmake -S "$source/consumer" -B "$work/cmake-build" -G "$generator" \
      -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
check "$work/cmake-build/consumer"

export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --modversion orvane)" != "" ]
# shellcheck disable=SC2046
"$compiler" -std=c++17 -o "$work/pc-consumer" "$source/consumer/consumer.cpp" \
    $(pkg-config --cflags --libs orvane) -rdynamic -Wl,-rpath,"$(pkg-config --variable=libdir orvane)"
check "$work/pc-consumer"
if command -v groff >/dev/null; then
    gzip -dc "$prefix/share/man/man1/orvane.1.gz" >"$work/orvane.1"
    [ -z "$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$work/orvane.1" 2>&1)" ] ||
        { echo "the man page does not render cleanly" >&2; exit 1; }
    grep -q '^\.TH ORVANE 1 .*orvane [0-9]' "$work/orvane.1" ||
        { echo "the man page lacks the version" >&2; exit 1; }
fi
bash -c 'source "$1" && complete -p orvane' _ "$prefix/share/bash-completion/completions/orvane" >/dev/null ||
    { echo "the bash completion does not load" >&2; exit 1; }
# The installed tool finds the installed library by itself.
found=$("$prefix/bin/orvane" --data-root "$source/../../examples/ProgramData" find 31)
case $found in
*"NRX7070 QX31.ini") ;;
*) echo "installed tool printed '$found'" >&2; exit 1 ;;
esac
echo "installed package builds and runs with find_package and with pkg-config"
