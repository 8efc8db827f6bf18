#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number
# of seconds (default 10). A crash or a broken property fails the script and
# leaves the input that caused it in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
build=build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

mkdir -p "$build/findings"
for target in str_to_int str_to_float format_general; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "fuzz_$target: ${seconds}s"
  log="$build/findings/$target.log"
  rc=0
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=64 \
    -artifact_prefix="$build/findings/$target-" "$corpus" >"$log" 2>&1 || rc=$?
  if ((rc != 0)); then
    tail -40 "$log"
    exit "$rc"
  fi
  grep -E '^Done' "$log"
done
