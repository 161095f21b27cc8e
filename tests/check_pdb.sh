#!/usr/bin/env bash
# The DLL's PDB is the one its debug directory names, and a debugger finds in it every exported
# function with its source lines.
#   check_pdb.sh PDBUTIL READOBJ DLL PDB EXPORTS_LIST
set -euo pipefail
pdbutil=$1 readobj=$2 dll=$3 pdb=$4 exports=$5
status=0
fail() { echo "$*" >&2; status=1; }

# The DLL names the PDB by its file name alone, with the PDB's own identity.
named=$("$readobj" --coff-debug-directory "$dll" | sed -n 's/^ *PDBFileName: //p')
[ "$named" = "$(basename "$pdb")" ] || fail "the DLL names the PDB '$named'"
guid=$("$readobj" --coff-debug-directory "$dll" | sed -n 's/^ *PDBGUID: (\(.*\))$/\1/p' | tr -d ' ')
pdb_guid=$("$pdbutil" dump -summary "$pdb" | sed -n 's/^ *GUID: {\(.*\)}$/\1/p' | tr -d '-')
# The summary prints the GUID's first three fields as numbers, the debug directory its bytes.
swapped=$(sed -E 's/^(..)(..)(..)(..)(..)(..)(..)(..)/\4\3\2\1\6\5\8\7/' <<<"$pdb_guid")
[ -n "$guid" ] && [ "$guid" = "$swapped" ] || fail "the PDB's GUID $pdb_guid is not the DLL's $guid"

publics=$("$pdbutil" dump -publics "$pdb")
procedures=$("$pdbutil" dump -symbols "$pdb")
lines=$("$pdbutil" dump -l "$pdb")
while read -r name; do
    case $name in '' | '#'* | '?'*) continue ;; esac # the platform's C++ names alias the g++ ones
    case $name in
    _Z*) # _Z, the length of the name, the name, its parameters
        mangled=${name#_Z} length=${mangled%%[!0-9]*}
        public=_$name function=${mangled:${#length}:$length} ;;
    _*@*) public=$name function=${name#_} function=${function%@*} ;;
    *) public=_$name function=$name ;;
    esac
    grep -qF "\`$public\`" <<<"$publics" || fail "no public symbol $public"
    grep -qE "S_GPROC32 .*\`$function\`" <<<"$procedures" || fail "no procedure $function"
done <"$exports"
# Source lines for every file of the library that defines an export.
for file in text/latof.cpp text/latol.cpp text/lsprintf.cpp text/lsscanf.cpp text/lstrlower.cpp \
    text/lstrncpyt.cpp text/lvsprintf.cpp text/lvsscanf.cpp device_info/fixed_queries.cpp \
    device_info/generic_queries.cpp device_info/directory.cpp device_info/lookup.cpp \
    device_info/message.cpp; do
    grep -A1 -F "\\${file//\//\\} (MD5" <<<"$lines" | grep -q 'line/addr entries = [1-9]' ||
        fail "no source lines of $file"
done
[ $status = 0 ] && echo "the PDB has every export with its source lines"
exit $status
