#!/usr/bin/env bash
# Installs what is missing and builds the browser page into build-web/ (index.html, deflect.js,
# deflect.wasm, deflect.data, the service worker and icons, and gzip and brotli copies). The libraries it links are built from Debian sources once per
# machine and kept in ${XDG_CACHE_HOME:-~/.cache}/deflect-web.
#   build-web.sh [BUILD-DIR]   default build-web
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-web}"
"$root/scripts/install-deps.sh"
"$root/scripts/install-deps.sh" "$root/scripts/web/packages.txt"
mapfile -t prefixes < <("$root/scripts/web/build-deps.sh")
prefix_list="$(IFS=';'; echo "${prefixes[*]}")"

export EMCC_CORES="${EMCC_CORES:-4}"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDEFLECT_WEB_PREFIXES="$prefix_list" -DDEFLECT_WERROR=ON > /dev/null
cmake --build "$build" -j "$EMCC_CORES"
echo "deflect: the page is in $build (serve it with scripts/serve-web.sh)"
