#!/usr/bin/env bash
# Runs the orvane tool on a copy of the sample tree: each case gives the expected exit status
# and standard output; a failing run must explain itself in exactly one line on stderr.
set -uo pipefail
tool=$1 samples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$samples" "$work/ProgramData"
export PROGRAMDATA=$work/ProgramData
dir="$work/ProgramData/Mireth/Orvane"
failures=0

# expect NAME STATUS EXPECTED-STDOUT ARGS...
expect() {
    local name=$1 status=$2 want=$3
    shift 3
    local got err rc
    got=$("$tool" "$@" 2>"$work/stderr")
    rc=$?
    err=$(cat "$work/stderr")
    if [ "$rc" != "$status" ]; then
        echo "FAIL $name: exit status $rc, expected $status (stderr: $err)"
        failures=$((failures + 1))
    elif [ "$want" != "*" ] && [ "$got" != "$want" ]; then
        echo "FAIL $name: output differs"
        diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") | sed 's/^/    /'
        failures=$((failures + 1))
    elif [ "$rc" != 0 ] && [ "$(printf '%s' "$err" | wc -l)" != 0 -o -z "$err" ]; then
        echo "FAIL $name: stderr is not one line: $err"
        failures=$((failures + 1))
    fi
}

# --- usage errors (2) and failures (1) ---
expect "no command" 2 "*"
expect "unknown command" 2 "" frobnicate
expect "unknown global option" 2 "" --verbose show 12
expect "data root needs a value" 2 "" --data-root
expect "data root missing" 1 "" --data-root "$work/none" show 12
expect "unknown option of a command" 2 "" show 12 --xml
expect "show needs an argument" 2 "" show
expect "show takes one argument" 2 "" show 12 20
expect "show of a missing file" 1 "" show "$dir/NRX7070 QX99.ini"
expect "show of a folder" 1 "" show "$dir"
expect "show identifier out of range" 2 "" show 99999999999
expect "message name too long" 2 "" show "$dir/NRX7070 QX12.ini" --message "$(printf 'M%.0s' {1..117})"
expect "get needs three arguments" 2 "" get "$dir/NRX7070 QX12.ini" DeviceInfo
expect "get of a missing file" 1 "" get "$work/missing.ini" DeviceInfo DeviceName
expect "set needs four arguments" 2 "" set "$dir/NRX7070 QX12.ini" DeviceInfo Type
expect "set of a missing file" 1 "" set "$work/missing.ini" DeviceInfo Type 4
expect "set refuses a line break" 2 "" set "$dir/NRX7070 QX12.ini" DeviceInfo Type $'4\r\n[X]'
[ ! -e "$work/missing.ini" ] || { echo "FAIL set created a missing file"; failures=$((failures + 1)); }

# --- help ---
for command in show get set; do
    expect "$command --help" 0 "*" "$command" --help
done

if [ "$failures" != 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all tool cases passed"
