#!/usr/bin/env bash
# Installs what is missing and builds the Debian package
# build/package/kubeln_<version>_amd64.deb; its Depends come from the
# shared libraries (dpkg-shlibdeps) plus the fonts and Qt's German texts.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset package >/dev/null
cmake --build --preset package
# CPack names what it wrote: "CPack: - package: <path> generated."
deb=$(cd build/package && cpack -G DEB | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
echo "Built: $deb"
dpkg-deb --field "$deb" Package Version Depends
