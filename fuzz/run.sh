#!/usr/bin/env bash
# Builds the round-trip fuzzer with clang in build/fuzz and runs it: fuzz/run.sh [seconds] (default 60).
# Findings are written to build/fuzz/findings; the growing corpus is kept in build/fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DMIRUNEA_FUZZ=ON >/dev/null
cmake --build build/fuzz --target cp932_round_trip_fuzzer
mkdir -p build/fuzz/corpus build/fuzz/findings
exec build/fuzz/fuzz/cp932_round_trip_fuzzer -max_total_time="$seconds" -max_len=4096 \
  -artifact_prefix=build/fuzz/findings/ build/fuzz/corpus fuzz/corpus
