#!/usr/bin/env bash
# The library's own code computes with SSE2 only: no x87 arithmetic or comparison, whose extended
# precision would give other bits than the x86-64 build. x87 loads and stores stay allowed: the
# 32-bit calling convention returns doubles in the x87 register, and moving a double through it
# is exact, as is loading a 64-bit integer.
# check_no_x87_arithmetic.sh OBJDUMP ARCHIVE
set -eu
objdump=$1 archive=$2
found=$("$objdump" -d --no-show-raw-insn "$archive" | awk '
    /^[0-9a-f]+ <.*>:$/ { function_name = $2 }
    $2 ~ /^f(add|sub|mul|div|iadd|isub|imul|idiv|sqrt|prem|rndint|scale|sin|cos|sincos|ptan|patan|yl2x|2xm1|com|ucom|icom|tst|xam)/ {
        print function_name, $2
    }')
if [ -n "$found" ]; then
    echo "x87 arithmetic in $archive:" >&2
    printf '%s\n' "$found" | sort | uniq -c >&2
    exit 1
fi
echo "no x87 arithmetic"
