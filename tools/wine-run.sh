#!/usr/bin/env bash
# Runs a 32-bit Windows program under Wine in the given prefix: wine-run.sh PREFIX PROGRAM ARGS...
# The prefix is made on first use (once, even when several tests start together). Wine's own
# messages stay quiet unless WINEDEBUG is set.
set -eu
prefix=$1
shift
export WINEPREFIX=$prefix WINEARCH=win32
export WINEDEBUG=${WINEDEBUG--all}
# No Mono or Gecko installers, no desktop integration.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES-mscoree,mshtml=;winemenubuilder.exe=d}
if [ ! -e "$prefix/.ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -e "$prefix/.ready" ]; then
            rm -rf "$prefix"
            wineboot -i >/dev/null 2>&1
            wineserver -w
            touch "$prefix/.ready"
        fi
    ) 9>"$prefix.lock"
fi
exec wine "$@"
