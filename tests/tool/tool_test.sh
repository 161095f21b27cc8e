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

# --- show, get and set on files given by path ---
expect "show table" 0 "Path:         $dir/NRX7070 QX12.ini
Name:         Bench potentiostat BP-2, 2 A
Type:         3
Max current:  2
Max voltage:  10
Ranges:       4

Range  Max frequency
    0        1000000
    1         250000
    2          10000
    3            100

Message Connect:
  Working electrode: green lead.
  Reference electrode: white lead.
  Counter electrode: red lead." show "$dir/NRX7070 QX12.ini" --message Connect
# A message line without its key is an empty line; 2.5E-3 is the float nearest 0.0025.
expect "show json" 0 '{
  "path": "'"$dir"'/NRX7070 QX20 rev A.ini",
  "name": "Low-current potentiostat LC-20",
  "type": 5,
  "maxCurrent": 0.0025,
  "maxVoltage": 12.5,
  "numberOfRanges": 6,
  "rangeMaxFrequency": [100000, 100000, 25000, 5000, 500, 50],
  "message": {"name": "Warning", "text": "Use the shielded cell cable below 1 uA.\n\nKeep the Faraday cage closed while measuring."}
}' show --json "$dir/NRX7070 QX20 rev A.ini" --message Warning
# A file without the keys shows the defaults.
expect "show defaults" 0 "Path:         $dir/notes.txt
Name:         Unknown
Type:         0
Max current:  0
Max voltage:  0
Ranges:       0" show "$dir/notes.txt"
# JSON text escapes: quotes, backslash, tab, and a byte above 0x7F taken as Latin-1.
printf '[DeviceInfo]\r\nDeviceName=Caf\xe9 "A\\B"\tx\r\nNumIRanges=-3\r\n' > "$work/escapes.ini"
expect "show json escapes" 0 '{
  "path": "'"$work"'/escapes.ini",
  "name": "Café \"A\\B\"\tx",
  "type": 0,
  "maxCurrent": 0,
  "maxVoltage": 0,
  "numberOfRanges": -3,
  "rangeMaxFrequency": []
}' show --json "$work/escapes.ini"
# A file may claim more ranges than are worth reading; the rest is counted, not dropped silently.
printf '[DeviceInfo]\r\nNumIRanges=1003\r\n[IRange1002]\r\nRangeMaxFreq=5\r\n' > "$work/many.ini"
[ "$("$tool" show "$work/many.ini" | tail -1)" = "(3 more ranges not shown)" ] &&
    "$tool" show --json "$work/many.ini" | grep -q '"rangesNotShown": 3$' ||
    { echo "FAIL show many ranges"; failures=$((failures + 1)); }
expect "show an absent message" 0 "*" show "$dir/NRX7070 QX31.ini" --message Nothing
expect "get text" 0 "Booster BS-31, 20 A" get "$dir/NRX7070 QX31.ini" DeviceInfo DeviceName
expect "get absent key" 0 "" get "$dir/NRX7070 QX31.ini" DeviceInfo Serial
expect "get absent key, default" 0 "n/a" get "$dir/NRX7070 QX31.ini" DeviceInfo Serial --default n/a
expect "get number" 0 "0.0025" get "$dir/NRX7070 QX20 rev B.ini" DeviceInfo MaxCurrent --number
expect "get number, default" 0 "7.5" get "$dir/NRX7070 QX31.ini" X Y --number --default 7.5
expect "get number of a text" 0 "0" get "$dir/NRX7070 QX31.ini" DeviceInfo DeviceName --number

copy="$work/copy.ini"
cp "$dir/NRX7070 QX31.ini" "$copy"
expect "set existing key" 0 "" set "$copy" DeviceInfo MaxVoltage 7.5
expect "read it back" 0 "7.5" get "$copy" DeviceInfo MaxVoltage --number
expect "set new section" 0 "" set "$copy" IRange2 RangeMaxFreq 200
expect "read the new key" 0 "200" get "$copy" IRange2 RangeMaxFreq
expect "set a quoted value" 0 "" set "$copy" DeviceInfo Note '" spaced "'
expect "quotes are stripped on reading" 0 " spaced " get "$copy" DeviceInfo Note
expect "the rest is untouched" 0 "Booster BS-31, 20 A" get "$copy" DeviceInfo DeviceName

if [ "$(id -u)" != 0 ]; then
    # The library reports no failed write; the tool sees it when reading back.
    cp "$copy" "$work/locked.ini" && chmod a-w "$work/locked.ini" "$work"
    expect "set on a read-only file" 1 "" set "$work/locked.ini" DeviceInfo Type 9
    chmod u+w "$work" "$work/locked.ini"
fi

# --- format: each argument converted for the directive that takes it ---
expect "format integers" 0 "[   42|42   |+042|0x000000ff|-0042]" \
    format '[%5d|%-5d|%+.4d|%#010x|%05d]' 42 42 42 255 -42
expect "format unsigned views" 0 "4294967295 ffffffff 37777777777 -1" \
    format '%u %x %o %d' -1 -1 -1 4294967295
expect "format integer syntaxes" 0 "255 8 65 -7" format '%d %d %d %d' 0xff 010 "'A" -7
expect "format characters" 0 "A|A  |A|6" format '%c|%.3c|%c|%c' A 65 321 6
expect "format texts" 0 "hello|he|   hello|hello   |" format '%s|%.2s|%8s|%-8s|' hello hello hello hello
expect "format stars" 0 "   007|%3|42|" format '%*.*d|%*%%d|%*d|' 6 3 7 9 3 -5 42
expect "format escapes" 0 $'a\tb\nc\\d%' format 'a\tb\nc\\d\x25%'
expect "format literal only" 0 "plain" format plain
expect "format wrapping width" 0 "    1|" format '%4294967301d|' 1
expect "format floating point" 0 "1.500000e+000|3|0.37|1.234500E+003|1E-010|     3.142|-2.0e+000 |" \
    format '%e|%.0f|%.2f|%E|%G|%10.3f|%-10.1e|' 1.5 2.5 0.375 1234.5 1e-10 3.14159 -2
# A huge double in fixed style: 309 integer places, which the output room must allow for.
expect "format largest double" 0 "1$(printf '0%.0s' {1..308}).000000" format '%f' 1e308
expect "format double out of range" 2 "" format '%f' 1e999
expect "format rejected directive" 1 "" format 'ab%qcd'
expect "format unfinished directive" 1 "" format 'abc%'
expect "format long long" 1 "" format '%lld' 5
expect "format star then end" 1 "" format '%*' 5
expect "format too few arguments" 2 "" format '%d %s' 1
expect "format too many arguments" 2 "" format '%d' 1 2
expect "format not an integer" 2 "" format '%d' 12abc
expect "format integer too large" 2 "" format '%x' 4294967296
expect "format not a number" 2 "" format '%f' 1.5x
expect "format zero byte" 2 "" format 'a\0'
expect "format needs a format" 2 "" format
expect "format huge width" 2 "" format '%2000000000d' 1

# --- scan: what lsscanf stored ---
expect "scan widths" 0 $'result: 2\n1 %3d: 123\n2 %d: 45' scan 12345 '%3d%d'
expect "scan sign takes no width" 0 $'result: 2\n1 %2d: -12\n2 %d: 3' scan -123 '%2d%d'
expect "scan mixed" 0 $'result: 3\n1 %x: 255\n2 %s: "abc"\n3 %c: " "' scan 'ff abc  z' '%x %s%c'
expect "scan floating point" 0 $'result: 3\n1 %3f: 1.2\n2 %f: 5\n3 %lf: 3.4028234663852886e+38' \
    scan '1.25 1e400' '%3f%f %lf'
expect "scan empty input" 0 "result: -1 (the input ended before the first field)" scan '' '%d'
expect "scan no number" 0 "result: 0" scan abc '%d'
expect "scan skipped literal" 0 $'result: 1\n1 %s: "abc"' scan abc 'x%s'
expect "scan set" 0 $'result: 1\n1 %[abc]: "ab"' scan abx '%[abc]x'
expect "scan set at the end" 0 "result: 0" scan abc '%[abc]'
expect "scan suppressed" 0 $'result: 1\n1 %d: 2' scan '1 2' '%*d %d'
expect "scan byte 0xFF ends the input" 0 $'result: 1\n1 %s: "ab"' scan 'ab\xffcd' '%s'
expect "scan percent" 0 $'result: 1\n1 %d: 5' scan %5 '%%%d'
expect "scan needs two arguments" 2 "" scan 12

# --- the shared data folder: list, find, show by identifier ---
shared="$work/ProgramData\\Mireth\\Orvane\\"
expect "list defaults" 0 "${shared}NRX7070 QX draft.ini
${shared}NRX7070 QX12.ini
${shared}NRX7070 QX20 rev A.ini
${shared}NRX7070 QX20 rev B.ini
${shared}NRX7070 QX31.ini" list
expect "list the default folder with a pattern" 0 "${shared}NRX7070 QX20 rev A.ini
${shared}NRX7070 QX20 rev B.ini" list "" "*REV ?.ini"
expect "list folder and pattern" 0 "$dir/notes.txt" list "$dir" "*.TXT"
expect "list missing folder" 0 "" list "$work/none/" "*"
expect "list too many arguments" 2 "" list a b c
expect "list pattern too long" 2 "" list "$dir/" "$(printf 'p%.0s' {1..261})"
expect "find" 0 "${shared}NRX7070 QX12.ini" find 12
expect "find: the first of two files wins" 0 "${shared}NRX7070 QX20 rev A.ini" find 20
expect "find -1: the first file without an identifier" 0 "${shared}NRX7070 QX draft.ini" find -1
expect "find unknown identifier" 1 "" find 99
expect "find needs a number" 2 "" find twelve
expect "find needs an integer" 2 "" find 1.5
expect "find needs an argument" 2 "" find
expect "show by identifier" 0 "*" show 31
expect "show the path that find prints" 0 "*" show "${shared}NRX7070 QX31.ini"
expect "show unknown identifier" 1 "" show 99
expect "show by identifier, json" 0 "*" show 20 --json
[ "$("$tool" show 20 --json | grep -c 'rev A')" = 1 ] || { echo "FAIL show 20 is not rev A"; failures=$((failures + 1)); }
mkdir -p "$work/Empty"
expect "data root chooses the folder" 0 "${shared}NRX7070 QX31.ini" --data-root "$work/Empty" --data-root "$work/ProgramData" find 31
PROGRAMDATA=$work/Empty expect "data root overrides PROGRAMDATA" 0 "${shared}NRX7070 QX31.ini" \
    --data-root "$work/ProgramData" find 31
PROGRAMDATA=$work/Empty expect "an empty data root has no devices" 1 "" find 12
PROGRAMDATA=$work/Empty expect "an empty data root lists nothing" 0 "" list
cd "$work"
expect "a relative data root" 0 "${shared}NRX7070 QX31.ini" --data-root ProgramData find 31
cd - >/dev/null

# --- help ---
for command in list find show get set format scan; do
    expect "$command --help" 0 "*" "$command" --help
done

if [ "$failures" != 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all tool cases passed"
