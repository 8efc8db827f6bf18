#!/usr/bin/env bash
# Installs what is missing, builds Kubeln and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKUBELN_TESTS=OFF -DKUBELN_BENCH=OFF >/dev/null
cmake --build "$build" --target kubeln

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Kein Bildschirm (DISPLAY) gesetzt: Kubeln braucht eine grafische Sitzung." >&2
  echo "Built: $build/app/kubeln" >&2
  exit 1
fi
exec "$build/app/kubeln"
