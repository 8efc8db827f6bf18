#!/usr/bin/env bash
# Installs what is missing and builds the Debian packages
# build/package/kubeln_<version>_amd64.deb and
# build/package-arm64/kubeln_<version>_arm64.deb (on an arm64 machine the
# latter alone); their Depends come from the shared libraries
# (dpkg-shlibdeps) plus the fonts and Qt's German texts.
#   package.sh --test   also runs each package's tests (lintian; installed,
#                       started and removed again)
set -euo pipefail
cd "$(dirname "$0")/.."

test=
[[ ${1:-} == --test ]] && test=yes
# KUBELN_HOST_ARCH: see install-deps.sh.
arch=${KUBELN_HOST_ARCH:-$(dpkg --print-architecture)}

scripts/install-deps.sh test

# An amd64 machine builds its own package in build/package and the one for
# arm64 (Raspberry Pi OS and other arm64 Debian systems), cross-built against
# Debian's arm64 Qt, in build/package-arm64. An arm64 machine builds that one
# natively: the same preset without the cross toolchain (its flags leave out
# x86's -fcf-protection, which an ARM compiler refuses).
configure=()
case $arch in
  amd64) presets=(package package-arm64) ;;
  arm64)
    presets=(package-arm64)
    configure=(-DCMAKE_TOOLCHAIN_FILE=)
    echo "On arm64 the arm64 package is built natively; the amd64 package only on amd64."
    ;;
  *) presets=(package) ;;
esac
for preset in "${presets[@]}"; do
  cmake --preset "$preset" "${configure[@]}" >/dev/null
  cmake --build --preset "$preset"
  # CPack names what it wrote: "CPack: - package: <path> generated."
  deb=$(cd "build/$preset" && cpack -G DEB | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
  echo "Built: $deb"
  dpkg-deb --field "$deb" Package Version Architecture Depends
done
if [[ -n $test ]]; then
  for preset in "${presets[@]}"; do
    ctest --preset "$preset"
  done
fi
