#!/usr/bin/env bash
# A module's PDB is the one its debug directory names, and a debugger finds in it every exported
# function (of the list; /dev/null for none) and the source lines of each source file given.
#   check_pdb.sh PDBUTIL READOBJ MODULE PDB EXPORTS_LIST SOURCE...
set -euo pipefail
pdbutil=$1 readobj=$2 dll=$3 pdb=$4 exports=$5
shift 5
status=0
fail() { echo "$*" >&2; status=1; }

# The module names the PDB by its file name alone, with the PDB's own identity.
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
for file in "$@"; do
    grep -A1 -F "\\${file//\//\\} (MD5" <<<"$lines" | grep -q 'line/addr entries = [1-9]' ||
        fail "no source lines of $file"
done
[ $status = 0 ] && echo "$(basename "$pdb") belongs to $(basename "$dll") and has its exports and source lines"
exit $status
