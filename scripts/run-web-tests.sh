#!/usr/bin/env bash
# Builds the browser page (scripts/build-web.sh) and runs its tests in Debian's chromium,
# headless, through puppeteer-core (tests/web). Installs node and npm when none is on PATH.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build-web.sh" "$root/build-web"

if ! command -v node > /dev/null || ! command -v npm > /dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: nodejs npm"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends nodejs npm
fi
cd "$root/tests/web"
# The lock file pins every package; nothing is fetched when node_modules already matches it.
if ! npm ls --silent > /dev/null 2>&1; then npm ci --no-audit --no-fund --loglevel=error; fi
DEFLECT_WEB_BUILD="$root/build-web" node --test --test-concurrency=1 ./*.test.js
