#!/usr/bin/env bash
# Builds the browser page (scripts/build-web.sh) and runs its tests in Debian's chromium,
# headless, through puppeteer-core (tests/web). Installs node and npm when none is on PATH.
# The test against deflect-server takes its cluster and server from the desktop build
# (DEFLECT_DESKTOP_BUILD, default build-test, configured here when it is not).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build-web.sh" "$root/build-web"
desktop="${DEFLECT_DESKTOP_BUILD:-$root/build-test}"
if [ ! -f "$desktop/build.ninja" ]; then
  cmake -S "$root" -B "$desktop" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEFLECT_WERROR=ON > /dev/null
fi
cmake --build "$desktop" --target deflect_web_game_server

if ! command -v node > /dev/null || ! command -v npm > /dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: nodejs npm"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends nodejs npm
fi
cd "$root/tests/web"
# The lock file pins every package; nothing is fetched when node_modules already matches it.
if ! npm ls --silent > /dev/null 2>&1; then npm ci --no-audit --no-fund --loglevel=error; fi
DEFLECT_WEB_BUILD="$root/build-web" \
  DEFLECT_WEB_GAME_SERVER="$desktop/tests/deflect_web_game_server" node --test --test-concurrency=1 ./*.test.js
