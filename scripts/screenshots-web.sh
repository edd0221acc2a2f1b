#!/usr/bin/env bash
# Regenerates docs/screenshots/web-*.png: the built page (build-web/) at a phone's size in
# headless chromium. Run scripts/build-web.sh first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/tests/web"
if ! npm ls --silent > /dev/null 2>&1; then npm ci --no-audit --no-fund --loglevel=error; fi
node screenshots.js "$root/build-web"
