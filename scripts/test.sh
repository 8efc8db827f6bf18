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
cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUBELN_SANITIZE=ON \
  -DKUBELN_BENCH=OFF >/dev/null
cmake --build "$asan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$asan" --output-on-failure -j "$jobs" >"$asan/ctest.log" 2>&1 ||
  { cat "$asan/ctest.log"; exit 1; }
grep -E "tests passed|tests failed" "$asan/ctest.log"

echo "== Test build"
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUBELN_WERROR=ON >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
