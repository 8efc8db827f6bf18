#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a short fuzz run
# of the field parsers and the number format, the whole suite built with
# AddressSanitizer (leak detection on) and UndefinedBehaviorSanitizer, and
# last the whole suite in the normal build with warnings as errors, ending
# with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

echo "== Fuzzing (seconds per target: ${KUBELN_FUZZ_SECONDS:-10})"
scripts/fuzz.sh "${KUBELN_FUZZ_SECONDS:-10}"

echo "== Sanitizer build"
asan=build/asan
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$jobs" >"$asan/ctest.log" 2>&1 || { cat "$asan/ctest.log"; exit 1; }
grep -E "tests passed|tests failed" "$asan/ctest.log"

echo "== Test build"
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test -j "$jobs"
