#!/bin/sh
# Builds the browser edition (build/wasm/site) from the WebAssembly build and
# serves it at http://127.0.0.1:8080/ until interrupted.
#   scripts/web.sh            build and serve
#   scripts/web.sh --build    build only
#   KUBELN_WEB_PORT=8081 scripts/web.sh
set -eu
cd "$(dirname "$0")/.."

if ! command -v emcmake >/dev/null 2>&1 && ! command -v emcc >/dev/null 2>&1; then
    scripts/install-deps.sh test
fi
# emscripten's tools need Debian's node modules.
export NODE_PATH=/usr/share/nodejs
if command -v ccache >/dev/null 2>&1; then
    export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
fi

[ -f build/wasm/CMakeCache.txt ] || cmake --preset wasm >/dev/null
cmake --build build/wasm --target kubeln_site

[ "${1:-}" = "--build" ] && exit 0

port="${KUBELN_WEB_PORT:-8080}"
echo "Kubeln: http://127.0.0.1:${port}/"
exec python3 -m http.server "$port" --bind 127.0.0.1 -d build/wasm/site
