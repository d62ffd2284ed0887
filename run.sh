#!/usr/bin/env bash
# Builds the program (installing what is missing) and starts it. Only the program is built: the tests
# are ./test.sh's.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target mirunea
exec build/release/mirunea
