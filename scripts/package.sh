#!/usr/bin/env bash
# Installs what is missing and builds the Debian packages
# build/package/kubeln_<version>_amd64.deb and
# build/package-arm64/kubeln_<version>_arm64.deb; their Depends come from the
# shared libraries (dpkg-shlibdeps) plus the fonts and Qt's German texts.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# The package for this machine in build/package, and the one for arm64
# (Raspberry Pi OS and other arm64 Debian systems), cross-built against
# Debian's arm64 Qt, in build/package-arm64.
for preset in package package-arm64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  # CPack names what it wrote: "CPack: - package: <path> generated."
  deb=$(cd "build/$preset" && cpack -G DEB | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
  echo "Built: $deb"
  dpkg-deb --field "$deb" Package Version Architecture Depends
done
