#!/usr/bin/env bash
# The DLL's export table holds exactly the names of the expected list.
# check_dll_exports.sh OBJDUMP DLL EXPECTED
set -eu
objdump=$1 dll=$2 expected=$3
actual=$("$objdump" -p "$dll" | awk '
    /^\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
    table && /^[ \t]*$/ { exit }
    table { print $NF }' | LC_ALL=C sort)
if [ -z "$actual" ]; then
    echo "no export names found in $dll" >&2
    exit 1
fi
if ! diff -u <(grep -v -e '^#' -e '^$' "$expected" | LC_ALL=C sort) <(printf '%s\n' "$actual"); then
    echo "exports of $dll differ from $expected" >&2
    exit 1
fi
echo "exports match ($(printf '%s\n' "$actual" | wc -l) names)"
