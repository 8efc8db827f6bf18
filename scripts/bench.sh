#!/usr/bin/env bash
# Builds the benchmarks in a Release build and runs them all; extra arguments
# go to every benchmark program (e.g. --benchmark_filter=Sort).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

build=build/bench
cmake --preset bench >/dev/null
cmake --build --preset bench
for program in "$build"/bench/bench_*; do
  echo "== ${program##*/}"
  "$program" "$@"
done
