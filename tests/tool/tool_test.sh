#!/usr/bin/env bash
# Runs the orvane tool on a copy of the sample tree: each case gives the expected exit status
# and standard output, and optionally (err=GLOB before the call) what standard error must
# match. Exit status 2 (an error) comes with exactly one error line on stderr, 1 (nothing
# found) with at most one, besides any warnings and notes.
#   tool_test.sh SAMPLES TOOL...        (TOOL... may be a runner and its arguments: under Wine,
#                                        tools/wine-run.sh PREFIX orvane.exe)
set -uo pipefail
samples=$1
shift
tool=("$@")
source_root=$(cd "$samples/../.." && pwd)
version=$(sed -n 's/^project(orvane VERSION \([0-9.]*\).*/\1/p' "$source_root/CMakeLists.txt")
work=$(mktemp -d)
cp -r "$samples" "$work/ProgramData"
dir="$work/ProgramData/Mireth/Orvane"
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

windows=0
case ${tool[-1]} in *.exe) windows=1 ;; esac
if [ $windows = 1 ]; then
    # The tool's data folder is C:\ProgramData\Mireth\Orvane\ of the Wine prefix; the runner
    # makes the prefix on first use.
    prefix=${tool[-2]}
    "${tool[@]}" --version >/dev/null
    shared_dir="$prefix/drive_c/ProgramData/Mireth/Orvane"
    rm -rf "$prefix/drive_c/ProgramData/Mireth"
    mkdir -p "$(dirname "$shared_dir")"
    cp -r "$samples/Mireth/Orvane" "$shared_dir"
    trap 'rm -rf "$work" "$prefix/drive_c/ProgramData/Mireth"' EXIT
    shared='C:\ProgramData\Mireth\Orvane\' sep='\'
    library_shared=$shared
else
    trap 'rm -rf "$work"' EXIT
    export PROGRAMDATA=$work/ProgramData
    shared="$dir/" sep=/
    library_shared="$work/ProgramData"'\Mireth\Orvane\'
fi

# [err=GLOB] expect NAME STATUS EXPECTED-STDOUT ARGS...   ("*" accepts any standard output)
expect() {
    local name=$1 status=$2 want=$3
    shift 3
    local got out rc
    got=$("${tool[@]}" "$@" 2>"$work/stderr")
    rc=$?
    out=$(cat "$work/stderr")
    if [ "$status" != "*" ] && [ "$rc" != "$status" ]; then
        fail "$name: exit status $rc, expected $status (stderr: $out)"
    elif [ "$want" != "*" ] && [ "$got" != "$want" ]; then
        fail "$name: output differs"
        diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") | sed 's/^/    /'
    elif [ -n "${err:-}" ] && [[ $out != $err ]]; then
        fail "$name: stderr does not match $err: $out"
    else
        local lines
        lines=$(grep -v '^orvane: \(warning\|note\): ' <<<"$out" | grep -c .)
        if { [ "$rc" = 2 ] && [ "$lines" != 1 ]; } || { [ "$rc" = 1 ] && [ "$lines" -gt 1 ]; }; then
            fail "$name: exit status $rc with $lines error lines: $out"
        fi
    fi
}
# Runs the rest only on Linux, where the platform layer takes the data folder from PROGRAMDATA.
linux() { [ $windows = 0 ]; }

# --- usage errors (2) and failures (1) ---
expect "version" 0 "orvane $version" --version
expect "no command" 2 "*"
err="*unknown command \"frobnicate\"*" expect "unknown command" 2 "" frobnicate
expect "unknown global option" 2 "" --verbose show 12
err="*global option --data-root goes before the command*" \
    expect "global option after the command" 2 "" find 12 --data-root "$work/ProgramData"
err="*unknown option --xml*" expect "unknown option of a command" 2 "" show 12 --xml
expect "show needs an argument" 2 "" show
expect "show takes one argument" 2 "" show 12 20
expect "show of a missing file" 2 "" show "$dir/NRX7070 QX99.ini"
expect "show of a folder" 2 "" show "$dir"
expect "show identifier out of range" 2 "" show 99999999999
expect "message name too long" 2 "" show "$dir/NRX7070 QX12.ini" --message "$(printf 'M%.0s' {1..117})"
expect "get needs three arguments" 2 "" get "$dir/NRX7070 QX12.ini" DeviceInfo
expect "get of a missing file" 2 "" get "$work/missing.ini" DeviceInfo DeviceName
expect "set needs four arguments" 2 "" set "$dir/NRX7070 QX12.ini" DeviceInfo Type
expect "set of a missing file" 2 "" set "$work/missing.ini" DeviceInfo Type 4
[ ! -e "$work/missing.ini" ] || fail "set created a missing file"
if linux; then
    expect "data root needs a value" 2 "" --data-root
    expect "data root missing" 2 "" --data-root "$work/none" show 12
else
    err="*--data-root is for Linux only*" expect "no data root on Windows" 2 "" --data-root C: find 12
fi

# --- a lone -- ends the options of every command (the first one; later ones are arguments) ---
cp "$dir/NRX7070 QX12.ini" "$work/-dash.ini"
expect "-- before a value" 0 "" set "$work/-dash.ini" DeviceInfo Note -- -abc
expect "-- before a path" 0 "-abc" get -- "$work/-dash.ini" DeviceInfo Note
expect "-- before a scan input" 0 $'result: 1\n1 %s: "-x"' scan -- -x '%s'
expect "-- before a format" 0 "-5" format -- '-%d\n' 5
expect "-- after a format" 0 "-5" format '%d\n' -- -5
expect "a second -- is an argument" 0 "--" format '%s\n' -- --
expect "-- before the command" 0 "${shared}NRX7070 QX12.ini" -- find 12
expect "-- before a negative identifier" 0 "${shared}NRX7070 QX draft.ini" find -- -1
err="*unexpected argument \"20\"*" expect "-- does not make room for more arguments" 2 "" show 12 -- 20

# --- exit status: 0 found, 1 nothing found, 2 an error, on every command ---
expect "nothing found: find" 1 "" find 99
expect "nothing found: get" 1 "" get "$dir/NRX7070 QX31.ini" DeviceInfo Serial
expect "nothing found: list" 1 "" list "$dir" "*.none"
expect "nothing found: list json" 1 "[]" list "$dir" "*.none" --json
expect "nothing found: scan" 1 "result: 0" scan abc '%d'
expect "error: get of a missing file" 2 "" get "$work/missing.ini" DeviceInfo DeviceName
expect "error: list of a missing folder" 2 "" list "$work/none" "*"
err="*lsscanf does not take the directive \"%q\" at byte 1 of the format*" \
    expect "error: a scan directive the library does not take" 2 "" scan 'a' 'a%q'
err="*lsscanf does not take the unclosed set \"%[ab\"*" \
    expect "error: an unclosed scan set" 2 "" scan 'a' '%[ab'

# --- numbers: one text of a float in tables and JSON, the fewest digits that read back ---
printf '[N]\nbig=1e15\nodd=123456790000000\nsmall=0.000001\ntiny=1e-7\nhuge=3.4e38\nthird=0.33333334\nneg=-2.5\nzero=0\n' >"$work/numbers.ini"
for row in "big|1000000000000000" "odd|123456790000000" "small|0.000001" "tiny|1e-7" \
    "huge|3.4e+38" "third|0.33333334" "neg|-2.5" "zero|0"; do
    IFS='|' read -r key want <<<"$row"
    expect "number text: $key" 0 "$want" get "$work/numbers.ini" N "$key" --number
    [ "$("${tool[@]}" get "$work/numbers.ini" N "$key" --number --json | sed -n 's/^  "value": \(.*\),$/\1/p')" = "$want" ] ||
        fail "number text in JSON: $key"
done
printf '[DeviceInfo]\nMaxCurrent=123456790000000\nMaxVoltage=1e15\n' >"$work/bignumbers.ini"
[ "$("${tool[@]}" show "$work/bignumbers.ini" | sed -n 's/^Max [a-z]*: *//p' | tr '\n' ' ')" = "123456790000000 1000000000000000 " ] &&
    [ "$("${tool[@]}" show --json "$work/bignumbers.ini" | sed -n 's/^  "max[A-Za-z]*": \(.*\),$/\1/p' | tr '\n' ' ')" = "123456790000000 1000000000000000 " ] ||
    fail "show: the table and JSON give one text of each number"
expect "scan double" 0 $'result: 1\n1 %lf: 0.1' scan 0.1 '%lf'

# --- show, get and set on files given by path ---
expect "show table" 0 "Path:         $dir/NRX7070 QX12.ini
Name:         Bench potentiostat BP-2, 2 A
Identifier:   12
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
  "libraryPath": "'"$dir"'/NRX7070 QX20 rev A.ini",
  "name": "Low-current potentiostat LC-20",
  "identifier": 20,
  "type": 5,
  "maxCurrent": 0.0025,
  "maxVoltage": 12.5,
  "numberOfRanges": 6,
  "rangeMaxFrequency": [
    100000,
    100000,
    25000,
    5000,
    500,
    50
  ],
  "message": {
    "name": "Warning",
    "text": "Use the shielded cell cable below 1 uA.\n\nKeep the Faraday cage closed while measuring."
  }
}' show --json "$dir/NRX7070 QX20 rev A.ini" --message Warning

# Files that are no device file show the defaults, with a warning that says why.
printf '' >"$work/empty.ini"
printf '[DeviceInfo]\r\nDeviceName=Wide\r\n' | iconv -f ascii -t utf-16 >"$work/utf16.ini"
printf '\x8f\x03\x00\xa1\x11garbage' >"$work/random.bin"
for row in "notes.txt|$dir/notes.txt|*no \\[DeviceInfo\\] section*the defaults*" \
    "empty file|$work/empty.ini|*empty.ini is empty*" \
    "random bytes|$work/random.bin|*random.bin is not a text file (it holds the byte 0x03 at offset 1)*"; do
    IFS='|' read -r name file pattern <<<"$row"
    err=$pattern expect "show warns: $name" 0 "Path:         $file
Name:         Unknown
Identifier:   -1
Type:         0
Max current:  0
Max voltage:  0
Ranges:       0" show "$file"
done
# UTF-16 is text to the platform's profile functions on Windows, 8-bit bytes to ours.
if linux; then
    err="*utf16.ini is not a text file (it is UTF-16*" expect "show warns: UTF-16 file" 0 "Path:         $work/utf16.ini
Name:         Unknown
Identifier:   -1
Type:         0
Max current:  0
Max voltage:  0
Ranges:       0" show "$work/utf16.ini"
    err="*utf16.ini is not a text file*" expect "get warns: not text" 0 "" get "$work/utf16.ini" '' x --default ''
    err="*utf16.ini is not a text file (it is UTF-16*left as it is*" \
        expect "set refuses UTF-16" 2 "" set "$work/utf16.ini" DeviceInfo Type 4
else
    err="" expect "show reads UTF-16" 0 "Wide" get "$work/utf16.ini" DeviceInfo DeviceName
    [ -z "$("${tool[@]}" show "$work/utf16.ini" 2>&1 >/dev/null)" ] || fail "show warns of a UTF-16 file"
    expect "set writes UTF-16" 0 "" set "$work/utf16.ini" DeviceInfo Type 4
    expect "the UTF-16 file holds the value" 0 "4" get "$work/utf16.ini" DeviceInfo Type
fi

# JSON texts: UTF-8 stays, other bytes are Windows-1252; escapes for quotes, backslash, tab.
printf '[DeviceInfo]\r\nDeviceName=Caf\xc3\xa9 \x80\xe9 "A\\B"\tx\r\nNumIRanges=-3\r\n' >"$work/escapes.ini"
expect "show json encoding" 0 '{
  "path": "'"$work"'/escapes.ini",
  "libraryPath": "'"$work"'/escapes.ini",
  "name": "Café €é \"A\\B\"\tx",
  "identifier": -1,
  "type": 0,
  "maxCurrent": 0,
  "maxVoltage": 0,
  "numberOfRanges": -3,
  "rangeMaxFrequency": []
}' show --json "$work/escapes.ini"
# Control bytes from a file do not reach the terminal as they are.
printf '[DeviceInfo]\nDeviceName=\x1b[31mred\x07\n[DeviceStrings]\nXStringCount=1\nXString0=a\x1b]0;t\n' >"$work/control.ini"
expect "show escapes control bytes" 0 '\x1b[31mred\x07' get "$work/control.ini" DeviceInfo DeviceName
[ "$("${tool[@]}" show "$work/control.ini" --message X 2>/dev/null | sed -n '2p;$p')" = 'Name:         \x1b[31mred\x07
  a\x1b]0;t' ] || fail "show escapes control bytes in the name and the message"
# Tables show a file's texts as the JSON does: UTF-8 stays, other bytes read as Windows-1252;
# control characters, C1 ones too (0x81 undefined there, U+009B in UTF-8), as \xHH.
printf '[DeviceInfo]\r\nDeviceName=Caf\xe9 Caf\xc3\xa9 \x9b \x80\r\nNote=\x81|\xc2\x9b|\x7f\r\n' >"$work/latin.ini"
expect "get converts as JSON does" 0 "Café Café › €" get "$work/latin.ini" DeviceInfo DeviceName
expect "get escapes C1 controls" 0 '\x81|\xc2\x9b|\x7f' get "$work/latin.ini" DeviceInfo Note
[ "$("${tool[@]}" show "$work/latin.ini" 2>/dev/null | sed -n 's/^Name: *//p')" = "$("${tool[@]}" show --json "$work/latin.ini" 2>/dev/null | sed -n 's/^  "name": "\(.*\)",$/\1/p')" ] ||
    fail "show: the table and JSON give one text of the name"
expect "scan shows texts as JSON does" 0 $'result: 1\n1 %s: "Café"' scan 'Caf\xe9' '%s'
# A file may claim more ranges than are worth reading; the rest is counted, not dropped silently.
printf '[DeviceInfo]\r\nNumIRanges=1003\r\n[IRange1002]\r\nRangeMaxFreq=5\r\n' >"$work/many.ini"
[ "$("${tool[@]}" show "$work/many.ini" | tail -1)" = "(3 more ranges not shown)" ] &&
    "${tool[@]}" show --json "$work/many.ini" | grep -q '"rangesNotShown": 3$' ||
    fail "show many ranges"
err="*no message \"Nothing\"*NothingStringCount*" \
    expect "show an absent message" 1 "" show "$dir/NRX7070 QX31.ini" --message Nothing
expect "show an absent message, default" 0 "*" show "$dir/NRX7070 QX31.ini" --message Nothing --default none
[ "$("${tool[@]}" show "$dir/NRX7070 QX31.ini" --message Nothing --default none | tail -1)" = "  none" ] ||
    fail "show --default gives the message text"
expect "default needs a message" 2 "" show "$dir/NRX7070 QX31.ini" --default none

expect "get text" 0 "Booster BS-31, 20 A" get "$dir/NRX7070 QX31.ini" DeviceInfo DeviceName
err="*no key \"Serial\" in the section \"DeviceInfo\"*" \
    expect "get absent key" 1 "" get "$dir/NRX7070 QX31.ini" DeviceInfo Serial
err="*no section \"NoSection\" in $dir/NRX7070 QX31.ini (--default gives a text)" \
    expect "get absent section" 1 "" get "$dir/NRX7070 QX31.ini" NoSection DeviceName
err="*no key \"Serial\" in the section \" deviceinfo \"*" \
    expect "get: a section named in another case is there" 1 "" get "$dir/NRX7070 QX31.ini" ' deviceinfo ' Serial
# Values longer than the library reads: the text's 255 characters, a number's 15.
long_value=$(printf 'v%.0s' {1..300})
printf '[S]\r\nLong=%s\r\nExact=%s\r\nNumber=0.1234567890123456\r\n' "$long_value" "${long_value:0:254}" >"$work/long.ini"
err="*warning: the value fills the 255 characters the library reads*" \
    expect "get a value that is cut" 0 "${long_value:0:255}" get "$work/long.ini" S Long
[ "$("${tool[@]}" get --json "$work/long.ini" S Long 2>/dev/null | grep -c '"cut": true')" = 1 ] || fail "get json: cut"
[ -z "$("${tool[@]}" get "$work/long.ini" S Exact 2>&1 >/dev/null)" ] || fail "get of 254 characters warns"
err="*warning: the value has 18 characters: the number is read from its first 15, \"0.1234567890123\"" \
    expect "get a number that is cut" 0 "0.12345679" get "$work/long.ini" S Number --number
expect "get absent key, default" 0 "n/a" get "$dir/NRX7070 QX31.ini" DeviceInfo Serial --default n/a
expect "get absent key, empty default" 0 "" get "$dir/NRX7070 QX31.ini" DeviceInfo Serial --default ''
expect "get number" 0 "0.0025" get "$dir/NRX7070 QX20 rev B.ini" DeviceInfo MaxCurrent --number
expect "get number, default" 0 "7.5" get "$dir/NRX7070 QX31.ini" X Y --number --default 7.5
expect "get number of a text" 0 "0" get "$dir/NRX7070 QX31.ini" DeviceInfo DeviceName --number
expect "get json" 0 '{
  "path": "'"$dir"'/NRX7070 QX31.ini",
  "section": "DeviceInfo",
  "key": "DeviceName",
  "isDefault": false,
  "value": "Booster BS-31, 20 A",
  "cut": false
}' get --json "$dir/NRX7070 QX31.ini" DeviceInfo DeviceName
expect "get json number, default" 0 '{
  "path": "'"$dir"'/NRX7070 QX31.ini",
  "section": "X",
  "key": "Y",
  "isDefault": true,
  "value": 7.5,
  "cut": false
}' get "$dir/NRX7070 QX31.ini" X Y --number --default 7.5 --json

copy="$work/copy.ini"
cp "$dir/NRX7070 QX31.ini" "$copy"
expect "set existing key" 0 "" set "$copy" DeviceInfo MaxVoltage 7.5
expect "read it back" 0 "7.5" get "$copy" DeviceInfo MaxVoltage --number
expect "set new section" 0 "" set "$copy" IRange2 RangeMaxFreq 200
expect "read the new key" 0 "200" get "$copy" IRange2 RangeMaxFreq
expect "set a quoted value" 0 "" set "$copy" DeviceInfo Note '" spaced "'
expect "quotes are stripped on reading" 0 " spaced " get "$copy" DeviceInfo Note
expect "the rest is untouched" 0 "Booster BS-31, 20 A" get "$copy" DeviceInfo DeviceName
# A refused write names the rule that refused it and the library's status; the file keeps
# every byte.
# The names the library lists: sections, and the keys of one section, in file order.
expect "sections" 0 "DeviceInfo
IRange0
IRange1
IRange2
IRange3
DeviceStrings" sections "$dir/NRX7070 QX12.ini"
expect "keys" 0 "DeviceName
Type
DeviceID
NumIRanges
MaxCurrent
MaxVoltage" keys "$dir/NRX7070 QX12.ini" deviceinfo
expect "keys json" 0 '{
  "path": "'"$dir"'/NRX7070 QX20 rev A.ini",
  "section": "IRange0",
  "keys": [
    "RangeMaxFreq"
  ],
  "cut": false
}' keys --json "$dir/NRX7070 QX20 rev A.ini" IRange0
expect "keys of a missing section" 1 "" keys "$dir/NRX7070 QX12.ini" Nothing
expect "sections of a missing file" 2 "" sections "$work/missing.ini"
for i in $(seq 0 40); do printf '[IRange%d]\r\nRangeMaxFreq=1\r\n' "$i"; done >"$work/sections.ini"
err="*warning: the library lists at most 256 bytes of names: more may follow*" \
    expect "sections past 256 bytes" 0 "*" sections "$work/sections.ini"
[ "$("${tool[@]}" sections "$work/sections.ini" 2>/dev/null | sed -n '1p;29p')" = "IRange0
IRange28" ] && "${tool[@]}" sections --json "$work/sections.ini" 2>/dev/null | grep -q '"cut": true' ||
    fail "sections past 256 bytes: the names and the flag"

cp "$copy" "$work/before.ini"
refused() {
    local name=$1 pattern=$2
    shift 2
    err="*not written: $pattern (status 0x80070057)" expect "set refuses: $name" 2 "" set "$copy" "$@"
}
refused "line break" "*line breaks*" DeviceInfo Type $'4\r\n[X]'
refused "= in the key" "*cannot hold '='*" DeviceInfo A=B 1
refused "key as a header" "*would read as a section header" DeviceInfo '[Key]' x
cmp -s "$copy" "$work/before.ini" || fail "a refused write changed the file"
cp "$copy" "$work/locked.ini" && chmod a-w "$work/locked.ini"
err="*not written: the file is read-only* (status 0x80070005)" expect "set on a read-only file" 2 "" \
    set "$work/locked.ini" DeviceInfo Type 9
err="*random.bin is not a text file*left as it is*" expect "set refuses a file that is not text" 2 "" \
    set "$work/random.bin" DeviceInfo Type 9
expect "set writes into an empty file" 0 "" set "$work/empty.ini" DeviceInfo Type 9
{ cat "$copy"; head -c 1100000 /dev/zero | tr '\0' ' '; } >"$work/big.ini"
err="*not written: the file is larger than a device file can be (1048576 bytes) (status 0x800700DF)" \
    expect "set refuses a file beyond the bound" 2 "" set "$work/big.ini" DeviceInfo Type 9

# --- format: each argument converted for the directive that takes it ---
expect "format integers" 0 "[   42|42   |+042|0x000000ff|-0042]" \
    format '[%5d|%-5d|%+.4d|%#010x|%05d]' 42 42 42 255 -42
expect "format unsigned views" 0 "4294967295 ffffffff 37777777777 -1" \
    format '%u %x %o %d' -1 -1 -1 4294967295
expect "format integer syntaxes" 0 "255 10 8 5 65 -7 7" format '%d %d %d %d %d %d %d' 0xff 010 0o10 0b101 "'A" -7 +7
expect "format: \\c ends the output" 0 "a" format 'a\cb%d'
expect "format: no argument is asked for after \\c" 0 "1x" format '%dx\c%d' 1 2 3
expect "format characters" 0 "A|A  |A|6" format '%c|%.3c|%c|%c' A 65 321 6
expect "format texts" 0 "hello|he|   hello|hello   |-x|" format '%s|%.2s|%8s|%-8s|%s|' hello hello hello hello -x
expect "format stars" 0 "   007|%3|42|" format '%*.*d|%*%%d|%*d|' 6 3 7 9 3 -5 42
expect "format escapes" 0 $'a\tb\nc\\d%' format 'a\tb\nc\\d\x25%'
expect "format literal only" 0 "plain" format plain
expect "format wrapping width" 0 "    1|" format '%4294967301d|' 1
expect "format floating point" 0 "1.500000e+000|3|0.37|1.234500E+003|1E-010|     3.142|-2.0e+000 |" \
    format '%e|%.0f|%.2f|%E|%G|%10.3f|%-10.1e|' 1.5 2.5 0.375 1234.5 1e-10 3.14159 -2
# A huge double in fixed style: 309 integer places, which the output room must allow for.
expect "format largest double" 0 "1$(printf '0%.0s' {1..308}).000000" format '%f' 1e308
expect "format double out of range" 2 "" format '%f' 1e999
expect "format rejected directive" 2 "" format 'ab%qcd'
expect "format unfinished directive" 2 "" format 'abc%'
expect "format long long" 2 "" format '%lld' 5
expect "format star then end" 2 "" format '%*' 5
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
expect "scan empty input" 1 "result: -1 (the input ended before the first field)" scan '' '%d'
expect "scan no number" 1 "result: 0" scan abc '%d'
expect "scan skipped literal" 0 $'result: 1\n1 %s: "abc"' scan abc 'x%s'
expect "scan set" 0 $'result: 1\n1 %[abc]: "ab"' scan abx '%[abc]x'
expect "scan set at the end" 1 "result: 0" scan abc '%[abc]'
expect "scan suppressed" 0 $'result: 1\n1 %d: 2' scan '1 2' '%*d %d'
expect "scan byte 0xFF ends the input" 0 $'result: 1\n1 %s: "ab"' scan 'ab\xffcd' '%s'
expect "scan percent" 0 $'result: 1\n1 %d: 5' scan %5 '%%%d'
expect "scan needs two arguments" 2 "" scan 12
expect "scan json" 0 '{
  "result": 4,
  "fields": [
    {
      "directive": "%d",
      "value": -7
    },
    {
      "directive": "%f",
      "value": 0.1
    },
    {
      "directive": "%s",
      "value": "Café"
    },
    {
      "directive": "%c",
      "value": "é"
    }
  ]
}' scan --json '-7 0.1 Caf\xe9 \xe9' '%d %f %s %c'
expect "scan json, input ended" 1 '{
  "result": -1,
  "fields": []
}' scan '' '%d' --json

# --- the shared data folder: list, find, show by identifier ---
json_library_shared=${library_shared//\\/\\\\}
glob_shared=${shared//\\/\\\\}
expect "list defaults" 0 "${shared}NRX7070 QX draft.ini
${shared}NRX7070 QX12.ini
${shared}NRX7070 QX20 rev A.ini
${shared}NRX7070 QX20 rev B.ini
${shared}NRX7070 QX31.ini" list
expect "list the default folder with a pattern" 0 "${shared}NRX7070 QX20 rev A.ini
${shared}NRX7070 QX20 rev B.ini" list "" "*REV ?.ini"
expect "list folder and pattern" 0 "$dir${sep}notes.txt" list "$dir" "*.TXT"
gsep=${sep//\\/\\\\} # the separator in a glob
err="*list: $work${gsep}none${gsep} does not exist" expect "list missing folder" 2 "" list "$work${sep}none${sep}" "*"
# A file is not a folder, in every place that takes one.
err="*notes.txt$gsep is not a folder" expect "list of a file" 2 "" list "$dir${sep}notes.txt"
if linux; then
    err="*--data-root: $dir/notes.txt is not a folder" expect "data root is a file" 2 "" --data-root "$dir/notes.txt" find 12
    PROGRAMDATA=$dir/notes.txt err="*the shared data folder $dir/notes.txt/Mireth/Orvane/ does not exist: $dir/notes.txt is not a folder*" \
        expect "PROGRAMDATA is a file" 2 "" find 12
fi
# A pattern's folder part is searched, and the paths name the files found there.
expect "list a pattern with a folder part" 0 "$work/ProgramData${sep}Mireth${sep}Orvane${sep}notes.txt" \
    list "$work/ProgramData" "Mireth${sep}Orvane${sep}*.txt"
err="*ends with a separator*" expect "list a pattern that ends with a separator" 2 "" list "$work/ProgramData" "Mireth$sep"
# . and .. only when asked.
expect "list leaves out . and .." 0 "$work/ProgramData${sep}Mireth" list "$work/ProgramData" "*"
expect "list --all" 0 "$work/ProgramData${sep}.
$work/ProgramData${sep}..
$work/ProgramData${sep}Mireth" list "$work/ProgramData" "*" --all
err="*note: no name in * matches .\* but . or .., which --all lists" expect "list of dots only" 1 "" list "$work/ProgramData" ".*"
err="*note: no name in $dir/ matches *.none*" expect "list without a match" 1 "" list "$dir/" "*.none"
expect "list too many arguments" 2 "" list a b c
expect "list pattern too long" 2 "" list "$dir/" "$(printf 'p%.0s' {1..261})"
expect "list json" 0 '[
  {
    "path": "'"${shared//\\/\\\\}"'NRX7070 QX20 rev A.ini",
    "libraryPath": "'"$json_library_shared"'NRX7070 QX20 rev A.ini"
  }
]' list "" "*rev A.ini" --json
expect "find" 0 "${shared}NRX7070 QX12.ini" find 12
err="*warning: ${glob_shared}NRX7070 QX20 rev B.ini has the identifier 20 too; the first listed, ${glob_shared}NRX7070 QX20 rev A.ini, is taken*" \
    expect "find: the first of two files wins, with a warning" 0 "${shared}NRX7070 QX20 rev A.ini" find 20
expect "find -1: the first file without an identifier" 0 "${shared}NRX7070 QX draft.ini" find -1
err="*no device with the identifier 99 among the 5 files NRX7070 QX\* in $glob_shared*" \
    expect "find unknown identifier" 1 "" find 99
# Integers read alike everywhere: decimal (012 is twelve), 0x, 0o, 0b; nothing else.
for row in "012|12|${shared}NRX7070 QX12.ini" "0x14|20|${shared}NRX7070 QX20 rev A.ini" \
    "0o37|31|${shared}NRX7070 QX31.ini" "+0b1100|12|${shared}NRX7070 QX12.ini"; do
    IFS='|' read -r id value want <<<"$row"
    expect "find $id" 0 "$want" find "$id"
    expect "format $id" 0 "$value" format '%d' "$id"
done
for id in 0X14 0x 12abc 0b2 -; do
    expect "find $id is refused" 2 "" find "$id"
    expect "format $id is refused" 2 "" format '%d' "$id"
done
err="*out of its range*" expect "find 2^31" 2 "" find 2147483648
expect "find needs a number" 2 "" find twelve
expect "find needs an integer" 2 "" find 1.5
expect "find needs an argument" 2 "" find
expect "find json" 0 '{
  "identifier": 20,
  "path": "'"${shared//\\/\\\\}"'NRX7070 QX20 rev A.ini",
  "libraryPath": "'"$json_library_shared"'NRX7070 QX20 rev A.ini",
  "othersWithIdentifier": [
    "'"${shared//\\/\\\\}"'NRX7070 QX20 rev B.ini"
  ]
}' find --json 20
expect "show by identifier" 0 "*" show 31
expect "show the path that find prints" 0 "*" show "${shared}NRX7070 QX31.ini"
err="*no device with the identifier 99 among the 5 files*" expect "show unknown identifier" 1 "" show 99
expect "show by identifier, json" 0 "*" show 20 --json
[ "$("${tool[@]}" show 20 --json 2>/dev/null | grep -c 'rev A')" = 2 ] || fail "show 20 is not rev A"

if linux; then
    # Native paths: what list and find print is a path for the shell's own commands.
    cat "$("${tool[@]}" find 12)" >/dev/null || fail "cat of the path that find prints"
    "${tool[@]}" list | xargs -d '\n' ls >/dev/null || fail "ls of the paths that list prints"
    "${tool[@]}" list --json | grep -q '"libraryPath": ".*ProgramData\\\\Mireth\\\\Orvane\\\\NRX7070 QX12.ini"' ||
        fail "list json: the library's path"

    mkdir -p "$work/Empty"
    expect "data root chooses the folder" 0 "${shared}NRX7070 QX31.ini" --data-root "$work/Empty" --data-root "$work/ProgramData" find 31
    PROGRAMDATA=$work/Empty expect "data root overrides PROGRAMDATA" 0 "${shared}NRX7070 QX31.ini" \
        --data-root "$work/ProgramData" find 31
    PROGRAMDATA=$work/Empty err="*the shared data folder $work/Empty/Mireth/Orvane/ does not exist (application-data folder from PROGRAMDATA)*" \
        expect "an empty data root has no devices" 2 "" find 12
    PROGRAMDATA=$work/Empty err="*the shared data folder $work/Empty/Mireth/Orvane/ does not exist*" \
        expect "an empty data root lists nothing" 2 "" list
    PROGRAMDATA=$work/Empty err="*the shared data folder $work/Empty/Mireth/Orvane/ does not exist*" \
        expect "check without a shared data folder" 2 "" check
    mkdir -p "$work/Empty/Mireth/Orvane"
    PROGRAMDATA=$work/Empty err="*no file in $work/Empty/Mireth/Orvane/ matches NRX7070 QX\**" \
        expect "a data folder without device files" 1 "" find 12
    PROGRAMDATA=$work/Empty expect "check a data folder without device files" 0 "0 files checked: no findings" check
    # A path over 260 characters, which the library does not list at all.
    deep="$work/check/$(printf 'd%.0s' {1..200})"
    mkdir -p "$deep"
    long_file="$deep/NRX7070 QX$(printf 'x%.0s' {1..60}).ini"
    printf '[DeviceInfo]\r\nDeviceID=8\r\n' >"$long_file"
    expect "check a path the library does not list" 1 "$long_file:1: warning: a device file whose path of ${#long_file} characters is over the 260 that the library lists; the lookup never reads it
1 file checked: 0 errors, 1 warning" check "$deep"
    PROGRAMDATA=relative/folder err="*note: PROGRAMDATA=relative/folder is not an absolute path and is ignored*" \
        expect "a relative PROGRAMDATA is noted" "*" "*" find 12
    cd "$work"
    expect "a relative data root" 0 "${shared}NRX7070 QX31.ini" --data-root ProgramData find 31
    cd - >/dev/null
fi

# --- check: one small file per fault, with the finding and the line it points at ---
mkdir -p "$work/check"
id='[DeviceInfo]\r\nDeviceID=1\r\n'
long_name=$(printf 'N%.0s' {1..140})
long_line=$(printf 'L%.0s' {1..300})
# LINE|SEVERITY: SAYS; READS|CONTENT, which printf %b writes (\r\n for a line end)
check_cases=(
    "3|error: DeviceName of 140 characters; the host reads its first 127: \"${long_name:0:40}...\"|${id}DeviceName=$long_name"
    "3|error: MaxCurrent=2,5; the host reads 2: the number ends before \",5\"|${id}MaxCurrent=2,5"
    "3|error: MaxVoltage=1.5.3; the host reads 1.5: the number ends before \".3\"|${id}MaxVoltage=1.5.3"
    "3|error: MaxCurrent=1e; the host reads 1: the exponent has no digits|${id}MaxCurrent=1e"
    "3|error: MaxCurrent=1 5; the host reads 1: the number ends before \" 5\"|${id}MaxCurrent=1 5"
    "3|error: MaxCurrent=amps, not a number; the host reads 0|${id}MaxCurrent=amps"
    "3|error: MaxVoltage of 19 characters; the host reads 123456790000000, from its first 15 \"123456789012345\"|${id}MaxVoltage=1234567890123456789"
    "3|error: MaxVoltage=1e39; the host reads 3.4028235e+38, not the number written|${id}MaxVoltage=1e39"
    "3|error: MaxCurrent=1e520; the host reads 100000000, not the number written|${id}MaxCurrent=1e520"
    "3|error: Type=3.5, not a decimal integer; the host reads 3|${id}Type=3.5"
    "2|error: DeviceID=12abc, not a decimal integer; the lookup reads 12|[DeviceInfo]\r\nDeviceID=12abc"
    "2|error: DeviceID=4294967295, not a decimal integer; the lookup reads -1|[DeviceInfo]\r\nDeviceID=4294967295"
    "1|warning: no DeviceID in [DeviceInfo]; the lookup reads the identifier -1: the file is found only as -1|[DeviceInfo]\r\nType=1"
    "3|error: NumIRanges=2, but no section for range 1; the host reads the maximum frequency 0 for range 1|${id}NumIRanges=2\r\n[IRange0]\r\nRangeMaxFreq=5"
    "4|error: [IRange0] without RangeMaxFreq; the host reads the maximum frequency 0 for range 0|${id}NumIRanges=1\r\n[IRange0]\r\nMaxFreq=5"
    "6|warning: [IRange1] beyond NumIRanges=1; the host reads range 0 only|${id}NumIRanges=1\r\n[IRange0]\r\nRangeMaxFreq=5\r\n[IRange1]\r\nRangeMaxFreq=5"
    "3|warning: [IRange01]; no range reads this section: range n reads [IRange<n>], n without leading zeros|${id}[IRange01]\r\nRangeMaxFreq=5"
    "4|error: XStringCount=3, but no XString1; the host joins an empty line in place of line 1|${id}[DeviceStrings]\r\nXStringCount=3\r\nXString0=a\r\nXString2=c"
    "6|warning: XString1=b beyond XStringCount=1; the host joins line 0 only|${id}[DeviceStrings]\r\nXStringCount=1\r\nXString0=a\r\nXString1=b"
    "4|warning: XString0=a without XStringCount; the host reads no message \"X\": its lines are never joined|${id}[DeviceStrings]\r\nXString0=a"
    "5|error: XString0 of 300 characters; the host reads its first 255: \"${long_line:0:40}...\"|${id}[DeviceStrings]\r\nXStringCount=1\r\nXString0=$long_line"
    "4|error: XStringCount=2x, not a decimal integer; the host reads 2|${id}[DeviceStrings]\r\nXStringCount=2x\r\nXString0=a\r\nXString1=b"
    "3|warning: a second [DeviceInfo] (the first is on line 1); the reader searches only the first: the one line of this one is never read|${id}[DeviceInfo]\r\nMaxCurrent=3"
    "4|warning: a second MaxCurrent=3 (the first is on line 3); the reader takes the first: \"2\"|${id}MaxCurrent=2\r\nMaxCurrent=3"
    "3|warning: no '=' in \"Serial 4711\"; the reader takes no value from it|${id}Serial 4711"
    "1|warning: text after ']' in \"[DeviceInfo] rev 2\"; the reader ignores it: the section is [DeviceInfo]|[DeviceInfo] rev 2\r\nDeviceID=1"
    "1|warning: Type=3 before the first section; no query reads it: the library reads keys of named sections only|Type=3\r\n${id}"
    "1|error: no [DeviceInfo] section; the host reads the defaults (name Unknown, type 0, no ranges, maximum current and voltage 0) and the lookup the identifier -1|[Device Info]\r\nDeviceID=1"
    "1|error: an empty file; the host reads the defaults|"
)
n=0
for row in "${check_cases[@]}"; do
    IFS='|' read -r line finding content <<<"$row"
    n=$((n + 1))
    file="$work/check/case$n.ini"
    printf '%b' "$content" >"$file"
    expect "check case $n (line $line)" 1 "$file:$line: $finding
1 file checked: $(case $finding in error*) echo "1 error, 0 warnings" ;; *) echo "0 errors, 1 warning" ;; esac)" check "$file"
done
printf '\xff\xfe[\0D\0e\0v\0]\0' >"$work/check/utf16.ini"
head -c 1048577 /dev/zero | tr '\0' 'a' >"$work/check/large.ini"
if linux; then
    expect "check a UTF-16 file" 1 "$work/check/utf16.ini:1: error: not a text file: it is UTF-16 text, which the profile functions read as 8-bit bytes; the host finds no value of [DeviceInfo]: every value is its default
1 file checked: 1 error, 0 warnings" check "$work/check/utf16.ini"
else
    expect "check a UTF-16 file" 1 "$work/check/utf16.ini:1: warning: a UTF-16 file; the platform's reader takes it as text, the library's Linux build as 8-bit bytes; its lines are not checked
1 file checked: 0 errors, 1 warning" check "$work/check/utf16.ini"
fi
expect "check a file over the size limit" 1 "$work/check/large.ini:1: error: a file of 1048577 bytes, over the 1048576 bytes of a device file; the library reads none of it: every value is its default
1 file checked: 1 error, 0 warnings" check "$work/check/large.ini"
expect "check a clean file" 0 "1 file checked: no findings" check "$dir/NRX7070 QX12.ini"
expect "check json" 1 '{
  "files": 1,
  "errors": 1,
  "warnings": 0,
  "findings": [
    {
      "path": "'"$work"'/check/case2.ini",
      "libraryPath": "'"$work"'/check/case2.ini",
      "line": 3,
      "severity": "error",
      "says": "MaxCurrent=2,5",
      "reads": "the host reads 2: the number ends before \",5\""
    }
  ]
}' check --json "$work/check/case2.ini"
err="*no such file or folder: $work/none.ini*" expect "check a missing path" 2 "" check "$work/none.ini"
# A bare file name is the file of the current folder (on Windows the platform's reader would
# look in the Windows folder).
bare=case2.ini
[ $windows = 1 ] && bare='.\case2.ini'
cd "$work/check"
expect "check a bare file name" 1 "$bare:3: error: MaxCurrent=2,5; the host reads 2: the number ends before \",5\"
1 file checked: 1 error, 0 warnings" check case2.ini
cd - >/dev/null
# So is it for the commands that read and write one file.
mkdir -p "$work/bare"
cp "$dir/NRX7070 QX12.ini" "$work/bare/bare.ini"
bare=bare.ini
[ $windows = 1 ] && bare='.\bare.ini'
cd "$work/bare"
expect "show a bare file name" 0 "Path:         $bare
Name:         Bench potentiostat BP-2, 2 A
Identifier:   12
Type:         3
Max current:  2
Max voltage:  10
Ranges:       4

Range  Max frequency
    0        1000000
    1         250000
    2          10000
    3            100" show bare.ini
expect "sections of a bare file name" 0 $'DeviceInfo\nIRange0\nIRange1\nIRange2\nIRange3\nDeviceStrings' \
    sections bare.ini
expect "keys of a bare file name" 0 "RangeMaxFreq" keys bare.ini IRange2
expect "set a bare file name" 0 "" set bare.ini IRange2 RangeMaxFreq 20000
expect "get a bare file name" 0 "20000" get bare.ini IRange2 RangeMaxFreq
grep -q $'^RangeMaxFreq=20000\r$' bare.ini || fail "set of a bare file name: not written in that file"
cd - >/dev/null
# The shipped sample tree: its findings are intended (see the README).
expect "check the shared data folder" 1 "${shared}NRX7070 QX draft.ini:1: warning: no DeviceID in [DeviceInfo]; the lookup reads the identifier -1: the file is found only as -1
${shared}NRX7070 QX20 rev A.ini:23: error: WarningStringCount=3, but no WarningString1; the host joins an empty line in place of line 1
${shared}NRX7070 QX20 rev B.ini:4: error: DeviceID 20, as in ${shared}NRX7070 QX20 rev A.ini (line 4); the lookup returns that file for 20: OrvanePath never returns this one
5 files checked: 2 errors, 1 warning" check
# A folder: the lookup's pattern and order, its first 1000 names, names it leaves out.
lookup="$work/check/lookup"
mkdir -p "$lookup/NRX7070 QX9 folder"
for i in $(seq 1 1001); do
    printf '[DeviceInfo]\r\nDeviceID=%d\r\n' "$i" >"$lookup/NRX7070 QX$(printf %04d "$i").ini"
done
printf '[DeviceInfo]\r\nDeviceID=2000\r\n' >"$lookup/NRX7070QX2000.ini"
expect "check a folder" 1 "$lookup${sep}NRX7070 QX1001.ini:1: error: name 1001 of the names NRX7070 QX* in the platform's order; the lookup reads only the first 1000: OrvanePath never returns this file
$lookup${sep}NRX7070 QX9 folder: warning: a folder whose name matches NRX7070 QX*; the lookup lists it like a file and reads the identifier -1 from it
$lookup${sep}NRX7070QX2000.ini:1: warning: a device file whose name does not match NRX7070 QX*; the lookup never reads it
1002 files checked: 1 error, 2 warnings" check "$lookup"

# --- many files: one warning for many of one identifier; the lookup's first 1000 ---
if linux; then lookup_dir=$dir; else lookup_dir=$shared_dir; fi
for i in $(seq -w 1 40); do
    printf '[DeviceInfo]\r\nDeviceID=77\r\n' >"$lookup_dir/NRX7070 QXm$i.ini"
done
warnings=$("${tool[@]}" find 77 2>&1 >/dev/null)
[ "$(grep -c . <<<"$warnings")" = 1 ] && [[ $warnings == *"39 other files have the identifier 77 ("*"QXm"*") too; the first listed, "*", is taken" ]] ||
    fail "forty files of one identifier: one warning: $warnings"
# Other files of an identifier are named whatever form the lookup reads it from; 0X1F reads 0.
for row in "1|0x1F" "2|31abc" "3|31.9" "4|4294967327" "5|0X1F"; do
    IFS='|' read -r n id <<<"$row"
    printf '[DeviceInfo]\r\nDeviceID=%s\r\n' "$id" >"$lookup_dir/NRX7070 QXk$n.ini"
done
err="*warning: 4 other files have the identifier 31 (*) too; the first listed, *, is taken*" \
    expect "find: other files of an identifier in every form the lookup reads" 0 "*" find 31
rm -f "$lookup_dir/NRX7070 QXk"*.ini
for i in $(seq -w 1 956); do
    printf '[DeviceInfo]\r\nDeviceID=1\r\n' >"$lookup_dir/NRX7070 QXn$i.ini"
done
printf '[DeviceInfo]\r\nDeviceID=5555\r\n' >"$lookup_dir/NRX7070 QXzzz.ini"
err="*no device with the identifier 99 among the first 1000 of the 1002 files NRX7070 QX\* in *: the lookup examines only the first 1000, in the platform's order" \
    expect "find past 1000 files" 1 "" find 99
if linux; then
    err="*among the first 1000 of the 1002 files*; $dir/NRX7070 QXzzz.ini, beyond them, has it" \
        expect "find names a file beyond the first 1000" 1 "" find 5555
fi
rm -f "$lookup_dir/NRX7070 QX"[mnz]*.ini

# --- help, man page and completion: every command explained everywhere ---
commands=$("${tool[@]}" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z]*\) .*/\1/p')
[ "$(wc -w <<<"$commands")" = 10 ] || fail "the overview lists the commands: $commands"
for command in $commands; do
    expect "$command --help" 0 "*" "$command" --help
    grep -q "^\.SS $command\b" "$source_root/tools/orvane/orvane.1" || fail "the man page lacks $command"
    grep -q "commands=.*\b$command\b" "$source_root/tools/orvane/orvane.bash-completion" ||
        fail "the completion lacks $command"
done

"${tool[@]}" --help | grep -qx 'Usage: orvane \[--data-root DIR\] COMMAND \[ARGS\.\.\.\]' ||
    fail "the overview's usage line shows the command as required"
grep -q '^\.SH SEE ALSO' "$source_root/tools/orvane/orvane.1" || fail "the man page lacks SEE ALSO"
# Every field that --json gives is named in the man page.
cp "$dir/NRX7070 QX12.ini" "$work/c12.ini"
for call in "list --json" "find 20 --json" "show 20 --json --message Warning" \
    "get $work/long.ini S Long --json" "sections $work/c12.ini --json" "keys $work/c12.ini IRange0 --json" \
    "scan 5 %d --json"; do
    read -r -a words <<<"$call"
    for field in $("${tool[@]}" "${words[@]}" 2>/dev/null | sed -n 's/^ *"\([A-Za-z]*\)": .*/\1/p' | sort -u); do
        grep -q "^\.B[IR]* $field\b" "$source_root/tools/orvane/orvane.1" ||
            fail "the man page lacks the JSON field $field of $call"
    done
done

# The completion offers commands, then the options of the command at hand, then paths.
complete_line() {
    PATH=$work/bin:$PATH bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _orvane; printf "%s\n" "${COMPREPLY[@]}"' _ "$source_root/tools/orvane/orvane.bash-completion" "$@"
}
# The completion asks the tool for a file's sections and keys: give it one on the PATH.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexec %s "$@"\n' "$(printf '%q ' "${tool[@]}")" >"$work/bin/orvane"
chmod +x "$work/bin/orvane"
for row in "orvane s|show sections set scan" "orvane --|--data-root --version --help" \
    "orvane --data-root /tmp get --|--json --number --default --help" \
    "orvane --data-root = /tmp get --|--json --number --default --help" \
    "orvane --data-root=/tmp get --|--json --number --default --help" \
    "orvane --data-root = $work/Pro|$work/ProgramData" "orvane --data-root=$work/Pro|--data-root=$work/ProgramData" \
    "orvane check --|--json --help" "orvane list --|--json --all --help" \
    "orvane get $work/c12.ini Dev|DeviceInfo DeviceStrings" "orvane get $work/c12.ini deviceinfo Max|MaxCurrent MaxVoltage" \
    "orvane set $work/c12.ini IRange0 |RangeMaxFreq" "orvane keys $work/c12.ini IRange|IRange0 IRange1 IRange2 IRange3" \
    "orvane get --default x -- $work/c12.ini DeviceS|DeviceStrings" "orvane get $work/c12.ini DeviceInfo Type |" \
    "orvane show 12 --message |" "orvane show $dir/no|$dir/notes.txt" "orvane list $work/Pro|$work/ProgramData"; do
    IFS='|' read -r line want <<<"$row"
    read -r -a words <<<"$line"
    [ "${line: -1}" = " " ] && words+=("")
    [ "$(complete_line "${words[@]}" | tr '\n' ' ' | sed 's/ $//')" = "$want" ] ||
        fail "completion of '$line': $(complete_line "${words[@]}" | tr '\n' ' ')"
done

if [ "$failures" != 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all tool cases passed"
