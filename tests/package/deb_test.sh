#!/usr/bin/env bash
# The release .deb: what it installs where, what it depends on, and lintian finds no error in it.
#   deb_test.sh BUILD VERSION
set -euo pipefail
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v lintian >/dev/null || { echo "lintian is not installed (tools/install-deps.sh)" >&2; exit 1; }
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$work/orvane_${version}_$(dpkg --print-architecture).deb
status=0
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in usr/bin/orvane usr/lib/liborvane.so.$version usr/lib/liborvane.so.1 usr/lib/liborvane.so \
    usr/include/orvane/device_info/device_info.h usr/include/orvane/text/ltext.h \
    usr/include/orvane/module/orvane_api.h usr/lib/cmake/orvane/orvaneConfig.cmake \
    usr/lib/pkgconfig/orvane.pc usr/share/man/man1/orvane.1.gz \
    usr/share/bash-completion/completions/orvane usr/share/doc/orvane/copyright \
    usr/share/doc/orvane/changelog.gz; do
    grep -qxF "./$path" <<<"$contents" || { echo "the package lacks /$path" >&2; status=1; }
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "wrong version" >&2; status=1; }
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || { echo "no dependency on the C library" >&2; status=1; }
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./shlibs | grep -qx "liborvane 1 orvane (>= $version)" ||
    { echo "no shlibs entry" >&2; status=1; }
# lintian's errors (E:) fail; its warnings are for a distribution's own packages.
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; echo "lintian finds errors" >&2; status=1; }
[ $status = 0 ] && echo "the .deb installs what it should and lintian finds no error"
exit $status
