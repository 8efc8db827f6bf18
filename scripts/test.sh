#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a short fuzz run
# of the field parsers and the number format, the whole suite built with
# AddressSanitizer (leak detection on) and UndefinedBehaviorSanitizer, the
# simulation's tests under ThreadSanitizer, the whole suite in the normal
# build with warnings as errors, then the Debian packages (lintian; installed,
# started and removed again), then the Qt-free core built for Windows with
# MinGW-w64 and tested under wine, for 64-bit ARM and tested under qemu, and
# for WebAssembly and tested under node. Each step ends with its ctest summary
# and the time it took. On an arm64 machine the native build is the ARM one:
# the stages that cross-build from amd64 are left out, saying so.
set -euo pipefail
cd "$(dirname "$0")/.."

# KUBELN_HOST_ARCH: see install-deps.sh.
arch=${KUBELN_HOST_ARCH:-$(dpkg --print-architecture)}
scripts/install-deps.sh test

jobs=$(nproc)
step() {
  echo "== $1"
  SECONDS=0
}
took() { echo "   ($SECONDS s)"; }
# Configures, builds and tests one preset, printing ctest's output.
suite() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  ctest --preset "$1" -j "$jobs"
}
# The same for a sanitizer build, whose long output goes to its log and is
# shown whole only when a test fails.
quiet_suite() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  ctest --preset "$1" -j "$jobs" >"build/$1/ctest.log" 2>&1 || { cat "build/$1/ctest.log"; exit 1; }
  grep -E "tests passed|tests failed" "build/$1/ctest.log"
}

step "Fuzzing (seconds per target: ${KUBELN_FUZZ_SECONDS:-10})"
scripts/fuzz.sh "${KUBELN_FUZZ_SECONDS:-10}"
took

step "Sanitizer build"
quiet_suite asan
took

step "ThreadSanitizer: the simulation's tests, whose work is shared among threads"
quiet_suite tsan
took

step "Test build"
suite test
took

step "Debian package"
scripts/package.sh --test
took

if [[ $arch == amd64 ]]; then
  step "Windows build of the Qt-free core (MinGW-w64), tests under wine"
  suite mingw
  took

  step "ARM build of the Qt-free core (aarch64), tests under qemu"
  suite aarch64
  took
else
  echo "== Left out on this $arch machine (these stages cross-build from amd64):"
  echo "   the Windows build of the Qt-free core (MinGW-w64): wine runs its x86-64 tests on x86-64 only;"
  if [[ $arch == arm64 ]]; then
    echo "   the ARM build of the Qt-free core under qemu: the builds above ran natively on aarch64."
  else
    echo "   the ARM build of the Qt-free core (aarch64) under qemu."
  fi
fi

step "WebAssembly build of the Qt-free core (emscripten), tests under node"
suite wasm
took
