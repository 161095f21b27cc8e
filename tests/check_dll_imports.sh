#!/usr/bin/env bash
# The DLL imports from system DLLs and the host only: the compiler's runtime is linked in.
# check_dll_imports.sh OBJDUMP DLL ALLOWED...   (names compared case-insensitively)
set -eu
objdump=$1 dll=$2
shift 2
allowed=" $(printf '%s ' "$@" | tr '[:upper:]' '[:lower:]')"
status=0
imports=$("$objdump" -p "$dll" | awk '/DLL Name:/ { print tolower($3) }')
for name in $imports; do
    case "$allowed" in
    *" $name "*) echo "imports $name" ;;
    *) echo "unexpected import: $name" >&2; status=1 ;;
    esac
done
exit $status
