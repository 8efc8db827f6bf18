#!/usr/bin/env bash
# Installs the Debian 12 packages Kubeln needs to build, run and test.
# Only missing packages are installed, so a prepared machine skips apt.
set -euo pipefail

packages=(
  qt6-base-dev qt6-translations-l10n cmake g++ ninja-build
  fonts-liberation libgtest-dev libbenchmark-dev
  xvfb xauth cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]]; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
