#!/usr/bin/env bash
# Runs a compile or link command with the source and build folders spelled relative to the
# working folder (the build folder): relative_compile.sh SOURCE_DIR BINARY_DIR COMMAND...
# Clang records its whole command line in CodeView debug information, and the linker its own in
# the PDB, where a path prefix map cannot reach the arguments themselves; written relative, the
# commands are the same wherever the tree lies, as long as the build folder has the same place
# in it.
set -eu
src=$1 bin=$2
shift 2
rel=$(realpath -m --relative-to="$PWD" "$src")
# respell FOLDER SPELLING: $arg with FOLDER, where it appears as a whole (before a "/" or at
# the end), spelled SPELLING instead. The patterns are literal.
respell() {
    arg=${arg//"$1/"/$2/}
    if [[ $arg == *"$1" ]]; then arg=${arg%"$1"}$2; fi
}
args=()
for arg; do
    # The build folder first: it lies inside the source folder.
    respell "$bin" .
    respell "$src" "$rel"
    args+=("$arg")
done
exec "${args[@]}"
