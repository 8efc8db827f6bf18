#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a short fuzz run
# of the field parsers and the number format, the whole suite built with
# AddressSanitizer (leak detection on) and UndefinedBehaviorSanitizer, the
# threaded throws' tests under ThreadSanitizer, the whole suite in the normal
# build with warnings as errors, then the Debian packages (lintian; installed,
# started and removed again), then the Qt-free core built for Windows with
# MinGW-w64 and tested under wine, for 64-bit ARM and tested under qemu, and
# for WebAssembly and tested under node. Each step ends with its ctest summary
# and the time it took.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
step() {
  echo "== $1"
  SECONDS=0
}
took() { echo "   ($SECONDS s)"; }

step "Fuzzing (seconds per target: ${KUBELN_FUZZ_SECONDS:-10})"
scripts/fuzz.sh "${KUBELN_FUZZ_SECONDS:-10}"
took

step "Sanitizer build"
asan=build/asan
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$jobs" >"$asan/ctest.log" 2>&1 || { cat "$asan/ctest.log"; exit 1; }
grep -E "tests passed|tests failed" "$asan/ctest.log"
took

step "ThreadSanitizer: the throws shared among threads"
tsan=build/tsan
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan -j "$jobs" >"$tsan/ctest.log" 2>&1 || { cat "$tsan/ctest.log"; exit 1; }
grep -E "tests passed|tests failed" "$tsan/ctest.log"
took

step "Test build"
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test -j "$jobs"
took

step "Debian package"
scripts/package.sh
ctest --preset package
ctest --preset package-arm64
took

step "Windows build of the Qt-free core (MinGW-w64), tests under wine"
cmake --preset mingw >/dev/null
cmake --build --preset mingw
ctest --preset mingw -j "$jobs"
took

step "ARM build of the Qt-free core (aarch64), tests under qemu"
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64
ctest --preset aarch64 -j "$jobs"
took

step "WebAssembly build of the Qt-free core (emscripten), tests under node"
cmake --preset wasm >/dev/null
cmake --build --preset wasm
ctest --preset wasm -j "$jobs"
took
