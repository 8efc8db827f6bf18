#!/usr/bin/env bash
# Installs the Debian 12 packages Kubeln needs, for one purpose:
#   install-deps.sh run    what building and running the program takes
#                          (scripts/start.sh)
#   install-deps.sh test   that, and what testing, fuzzing, benchmarking and
#                          packaging take (scripts/test.sh and the others),
#                          the German locale the number-text tests switch to
#                          and Playwright from npm for the browser tests
# Only what is missing is installed, so a prepared machine skips apt.
#   install-deps.sh --list run|test   prints the packages instead, one a line
set -euo pipefail

list=
if [[ ${1:-} == --list ]]; then
  list=yes
  shift
fi
purpose=${1:-}
if [[ $purpose != run && $purpose != test ]]; then
  echo "usage: $0 [--list] run|test" >&2
  exit 2
fi
# The processor dpkg installs for. KUBELN_HOST_ARCH stands in for it only to
# check the scripts' choices for another processor on this machine.
arch=${KUBELN_HOST_ARCH:-$(dpkg --print-architecture)}

# Building and running the program.
run_packages=(
  # build and run (libstb-dev: stb_truetype draws the plot's text in
  # Liberation Sans from fonts-liberation; libhwy-dev: Highway's headers for
  # the vector throws; qt6-translations-l10n: the German texts of Qt's own
  # dialogs, read at run time)
  qt6-base-dev qt6-translations-l10n cmake g++ ninja-build fonts-liberation libstb-dev libhwy-dev
  libcups2-dev  # whether a print queue takes jobs
  # the number text on every target (header-only)
  libfast-float-dev
)
# The tests, fuzzing, benchmarks and packages, on every processor.
test_packages=(
  # tests, benchmarks and fuzzing
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev locales
  xvfb xauth x11-utils cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  # the Debian package and its checks
  dpkg-dev file lintian desktop-file-utils appstream
  # the oracle the extended-precision type is tested against
  libmpfr-dev
  # the Qt-free core for WebAssembly, tested under node (GoogleTest built
  # from its sources, as for every cross build)
  emscripten googletest
  # the browser edition's tests: Debian's Chromium, driven by Playwright
  # from npm (below)
  chromium
)
# The cross stages, which only an amd64 machine runs: on arm64 the native
# build is the ARM one.
amd64_test_packages=(
  # the Qt-free core built for Windows and tested under wine
  g++-mingw-w64-x86-64 wine wine64
  # for 64-bit ARM and tested under qemu, and the arm64 package:
  # cross-built against Debian's arm64 Qt, installed beside the amd64 one
  # (multiarch; Qt's code generators stay amd64), started under qemu
  g++-aarch64-linux-gnu qemu-user-static qt6-base-dev:arm64 libcups2-dev:arm64
)

packages=("${run_packages[@]}")
if [[ $purpose == test ]]; then
  packages+=("${test_packages[@]}")
  [[ $arch == amd64 ]] && packages+=("${amd64_test_packages[@]}")
  # emscripten runs on node, and its tests run under it; Debian's nodejs
  # comes with it where no node is installed, while a node from elsewhere is
  # kept.
  command -v node >/dev/null || packages+=(nodejs)
  # npm installs Playwright; a node from elsewhere brings its own npm.
  command -v npm >/dev/null || packages+=(npm)
fi
if [[ -n $list ]]; then
  printf '%s\n' "${packages[@]}"
  exit 0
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

[[ $purpose == test ]] || exit 0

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
# from npm's configured registry and without the browser it would download:
# the tests drive Debian's Chromium. Installed again only when the lock file
# changed.
web_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/web"
if [[ -f "$web_dir/package-lock.json" ]] &&
   ! [[ -x "$web_dir/node_modules/.bin/playwright" &&
        "$web_dir/node_modules/.package-lock.json" -nt "$web_dir/package-lock.json" ]]; then
  (cd "$web_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
