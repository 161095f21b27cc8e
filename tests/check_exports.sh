#!/usr/bin/env bash
# The shared library's dynamic symbol table holds exactly the API.
set -eu
library=$1 expected=$2
actual=$(nm -D --defined-only --format=just-symbols "$library" | grep -v -E '^(_init|_fini)$' | sort)
if ! diff -u <(grep -v '^#' "$expected" | sort) <(printf '%s\n' "$actual"); then
    echo "exports of $library differ from $expected" >&2
    exit 1
fi
echo "exports match ($(printf '%s\n' "$actual" | wc -l) symbols)"
