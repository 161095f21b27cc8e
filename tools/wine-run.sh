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
# One server for all the programs that run at the same time, started before any of them and
# kept a while after the last, together with Wine's own service processes, which get no
# standard streams of a test to hold open. (Wine processes that start together while no server
# runs now and then crash on exit.)
(
    flock 9
    if wineserver -p30 </dev/null >/dev/null 2>&1 9>&-; then
        wine wineboot </dev/null >/dev/null 2>&1 9>&- || true
    fi
) 9>"$prefix.lock"
# Now and then (about once in a thousand runs under load) Wine's own loader dies of SIGSEGV as the
# program exits, after the program has done its work, and takes its process group with it. A
# crash inside the program is a Windows exception with an exit code of its own, never this
# signal, so only this case is run again, in a process group of its own.
for attempt in 1 2 3; do
    status=0
    setsid -w wine "$@" || status=$?
    if [ "$status" -ne 139 ] || [ "$attempt" -eq 3 ]; then
        exit "$status"
    fi
    echo "wine-run.sh: Wine crashed (SIGSEGV) outside the program; running it again" >&2
done
