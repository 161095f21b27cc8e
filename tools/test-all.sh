#!/usr/bin/env bash
# The second command: installs what any build or test lacks, then builds everything and runs
# every test, both builds and the sanitizer and fuzzing runs included (tools/check.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/check.sh
