#!/usr/bin/env bash
# The Windows build installs what a host needs: the DLL, both import libraries, the headers,
# and orvane.exe.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
for f in bin/orvane.dll bin/orvane.exe lib/liborvane.dll.a lib/orvane-msvc.lib \
    include/orvane/device_info/device_info.h include/orvane/text/ltext.h \
    include/orvane/module/orvane_api.h; do
    [ -f "$prefix/$f" ] || { echo "not installed: $f" >&2; status=1; }
done
[ $status = 0 ] && echo "the Windows build installs the DLL, both import libraries, the headers and orvane.exe"
exit $status
