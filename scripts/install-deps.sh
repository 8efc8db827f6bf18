#!/usr/bin/env bash
# Installs the Debian 12 packages Kubeln needs to build, run, test and
# package, and the German locale the number-text tests switch to. Only what
# is missing is installed, so a prepared machine skips apt.
set -euo pipefail

packages=(
  # build and run (libstb-dev: stb_truetype draws the plot's text in
  # Liberation Sans from fonts-liberation; libhwy-dev: Highway's headers for
  # the vector throws)
  qt6-base-dev qt6-translations-l10n cmake g++ ninja-build fonts-liberation libstb-dev libhwy-dev
  libcups2-dev libcups2-dev:arm64  # whether a print queue takes jobs, for both packages
  # tests, benchmarks and fuzzing
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev locales
  xvfb xauth cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  # the Debian package and its checks
  dpkg-dev file lintian desktop-file-utils appstream
  # the number text on every target (header-only)
  libfast-float-dev
  # the Qt-free core built for Windows and tested under wine, for 64-bit ARM
  # and tested under qemu, for WebAssembly and tested under node
  g++-mingw-w64-x86-64 googletest wine wine64
  # the oracle the extended-precision type is tested against
  libmpfr-dev
  # the arm64 package: cross-built against Debian's arm64 Qt, installed beside
  # the amd64 one (multiarch; Qt's code generators stay amd64), started under qemu
  g++-aarch64-linux-gnu qemu-user-static qt6-base-dev:arm64
  # the Qt-free core for WebAssembly, tested under node
  emscripten
  # the browser edition's tests: Debian's Chromium, driven by Playwright
  # from npm (below)
  chromium
)
# emscripten runs on node, and its tests run under it; Debian's nodejs comes
# with it where no node is installed, while a node from elsewhere is kept.
if ! command -v node >/dev/null; then
  packages+=(nodejs)
fi
# npm installs Playwright; a node from elsewhere brings its own npm.
if ! command -v npm >/dev/null; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]]; then
    missing+=("$p")
  fi
done

need_root() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing: $1 (run as root to install it)" >&2
    exit 1
  fi
}

if ((${#missing[@]})); then
  need_root "${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # apt knows the arm64 packages only once dpkg takes that architecture.
  if [[ " ${missing[*]} " == *:arm64\ * ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    dpkg --add-architecture arm64
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A German locale with the decimal comma, generated once and kept in
# /etc/locale.gen so that later runs of locale-gen keep it too.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  need_root "the locale de_DE.UTF-8"
  if ! grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
  fi
  locale-gen >/dev/null
fi

# Playwright for the browser tests, exactly as web/package-lock.json pins it,
# from the npm registry and without the browser it would download: the tests
# drive Debian's Chromium. Installed again only when the lock file changed.
web_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/web"
if [[ -f "$web_dir/package-lock.json" ]] &&
   ! [[ -x "$web_dir/node_modules/.bin/playwright" &&
        "$web_dir/node_modules/.package-lock.json" -nt "$web_dir/package-lock.json" ]]; then
  (cd "$web_dir" &&
   PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --registry=https://registry.npmjs.org/)
fi
