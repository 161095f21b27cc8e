#!/bin/sh
# Runs a compile command with the source and build folders spelled relative to the working
# folder (the build folder): relative_compile.sh SOURCE_DIR BINARY_DIR COMMAND...
# Clang records its whole command line in CodeView debug information, where a path prefix map
# cannot reach its own arguments; written relative, the command is the same wherever the tree
# lies, as long as the build folder has the same place in it.
set -eu
src=$1 bin=$2
shift 2
rel=$(realpath -m --relative-to="$PWD" "$src")
for arg; do
    shift
    case $arg in
    *"$bin"*) arg=$(printf '%s' "$arg" | sed "s|$bin|.|g") ;;
    esac
    case $arg in
    *"$src"*) arg=$(printf '%s' "$arg" | sed "s|$src|$rel|g") ;;
    esac
    set -- "$@" "$arg"
done
exec "$@"
