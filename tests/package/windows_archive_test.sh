#!/usr/bin/env bash
# The Windows release archive as its users take it: cpack makes orvane-VERSION-win32.zip, which
# is unpacked into a clean folder; hosts of both compiler families are built against it, by
# hand and through its CMake package, and run under Wine beside its DLL.
#   windows_archive_test.sh BUILD SOURCE VERSION EMULATOR...
set -euo pipefail
build=$1 source=$2 version=$3
shift 3
emulator=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

(cd "$build" && cpack -G ZIP -B "$work/packages" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
zip=$work/packages/orvane-$version-win32.zip
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
root=$work/unpacked/orvane-$version-win32
for f in bin/orvane.dll bin/orvane.exe bin/orvane.pdb bin/orvane.exe.pdb lib/orvane-msvc.lib \
    lib/liborvane.dll.a lib/cmake/orvane/orvaneConfig.cmake include/orvane/device_info/device_info.h \
    include/orvane/text/ltext.h include/orvane/module/orvane_api.h orvane.txt README.md LICENSE \
    CHANGELOG.md; do
    [ -f "$root/$f" ] || fail "the archive lacks $f"
done
grep -q '^NAME' "$root/orvane.txt" || fail "orvane.txt is not the man page as text"
grep -qF "set(PACKAGE_VERSION \"$version\")" "$root/lib/cmake/orvane/orvaneConfigVersion.cmake" ||
    fail "the CMake package's version is not $version"
"${emulator[@]}" "$root/bin/orvane.exe" --version | grep -qx "orvane $version" ||
    fail "orvane.exe --version does not say $version"
# Stripped, and still naming their PDBs, which hold the exports and their lines.
for module in orvane.dll orvane.exe; do
    ! llvm-objdump -h "$root/bin/$module" | grep -qE '\.debug_|\.symtab' || fail "$module is not stripped"
done
bash "$source/tests/check_pdb.sh" llvm-pdbutil llvm-readobj "$root/bin/orvane.dll" "$root/bin/orvane.pdb" \
    "$source/tests/exports-win32.txt" text/lsprintf.cpp device_info/lookup.cpp >/dev/null ||
    fail "the archive's DLL and PDB do not match"
bash "$source/tests/check_pdb.sh" llvm-pdbutil llvm-readobj "$root/bin/orvane.exe" \
    "$root/bin/orvane.exe.pdb" /dev/null tools/orvane/main.cpp >/dev/null ||
    fail "the archive's orvane.exe and its PDB do not match"

hosts=$source/tests/hosts
flags=(-ffreestanding -O2 -Wall -Wextra -Werror -I"$root/include/orvane")
# Runs the host in DIR beside the archive's DLL; its exit status counts its failed checks.
run() {
    cp "$root/bin/orvane.dll" "$work/$1/"
    "${emulator[@]}" "$work/$1/mireth.exe" || fail "the host built $2 failed"
}

# mingw g++ and the GNU linker, against liborvane.dll.a.
mkdir "$work/gxx"
i686-w64-mingw32-g++-posix -std=c++17 "${flags[@]}" -nostdlib -nostartfiles -Wl,-e,_host_main@0 \
    -o "$work/gxx/mireth.exe" "$hosts/api_host.cpp" "$root/lib/liborvane.dll.a" -lkernel32 -lshell32
run gxx "by mingw g++"

# The platform's own ABI: clang for the MSVC target and lld-link, with /safeseh stated as x86
# projects commonly set it (the in-tree test links with the linker's defaults).
mkdir "$work/msvc"
for lib in kernel32 shell32; do
    llvm-dlltool -m i386 -k -d "$hosts/$lib.def" -l "$work/msvc/$lib.lib"
done
clang --target=i686-pc-windows-msvc -fno-exceptions "${flags[@]}" -c "$hosts/api_host.cpp" \
    -o "$work/msvc/host.obj"
lld-link /nologo /nodefaultlib /entry:host_main /subsystem:console /machine:x86 /safeseh \
    /out:"$work/msvc/mireth.exe" "$work/msvc/host.obj" "$root/lib/orvane-msvc.lib" \
    "$work/msvc/kernel32.lib" "$work/msvc/shell32.lib"
run msvc "for the platform's ABI"

# The CMake package, found through CMAKE_PREFIX_PATH: with the project's mingw toolchain file the
# imported target links liborvane.dll.a, with clang for the MSVC target orvane-msvc.lib.
consumer() { # NAME TOOLCHAIN SYSTEM_LIBS IMPORT_LIBRARY
    cmake -S "$source/tests/package/windows_consumer" -B "$work/$1" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$2" -DCMAKE_PREFIX_PATH="$root" -DCMAKE_BUILD_TYPE=Release \
        -DHOST_SOURCE="$hosts/api_host.cpp" -DSYSTEM_LIBS="$3" >"$work/$1.log" 2>&1 &&
        cmake --build "$work/$1" >>"$work/$1.log" 2>&1 ||
        { cat "$work/$1.log" >&2; fail "the CMake consumer $1 does not build"; return; }
    grep -q "$root/lib/$4" "$work/$1/build.ninja" || fail "the CMake consumer $1 does not link $4"
    run "$1" "through CMake ($1)"
}
consumer cmake-mingw "$source/cmake/mingw-i686.cmake" "kernel32;shell32" liborvane.dll.a
consumer cmake-msvc "$source/tests/package/windows_consumer/msvc-toolchain.cmake" \
    "$work/msvc/kernel32.lib;$work/msvc/shell32.lib" orvane-msvc.lib

[ $status = 0 ] && echo "the unpacked archive builds and runs hosts of both ABIs, by hand and through CMake"
exit $status
