#!/usr/bin/env bash
# A host that does not export GszDefProfileDir cannot use the DLL: the platform's loader reports
# the DLL's import of it as unresolved (Wine then stubs it rather than refusing the DLL). A host
# that exports it gets no such report.
# check_unresolved_import.sh RUNNER PREFIX BARE_HOST EXPORTING_HOST [ARGS...]
set -u
runner=$1 prefix=$2 bare=$3
shift 3
report='No implementation for mireth.exe.GszDefProfileDir imported from'
status=0
bare_log=$(WINEDEBUG=warn+module "$runner" "$prefix" "$bare" 2>&1)
if ! grep -q -F "$report" <<<"$bare_log"; then
    echo "no report of the unresolved import for the host without the export:" >&2
    printf '%s\n' "$bare_log" >&2
    status=1
fi
exporting_log=$(WINEDEBUG=warn+module "$runner" "$prefix" "$@" 2>&1)
if grep -q -F "mireth.exe.GszDefProfileDir" <<<"$exporting_log"; then
    echo "the import was reported unresolved for a host that exports it:" >&2
    printf '%s\n' "$exporting_log" >&2
    status=1
fi
[ $status -eq 0 ] && echo "unresolved import reported for the host without the export only"
exit $status
