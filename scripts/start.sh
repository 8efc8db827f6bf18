#!/usr/bin/env bash
# Installs what building and running Kubeln takes and is missing, builds the
# program and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run

cmake --preset release >/dev/null
cmake --build --preset release
build=build/release

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Kein Bildschirm (DISPLAY) gesetzt: Kubeln braucht eine grafische Sitzung." >&2
  echo "Built: $build/app/kubeln" >&2
  exit 1
fi
exec "$build/app/kubeln"
