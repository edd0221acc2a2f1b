#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Without a display it plays a short
# headless demonstration and writes a screenshot and a state dump to out/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DDEFLECT_TESTS=OFF -DDEFLECT_BENCH=OFF
mkdir -p "$root/out"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/deflect" "$@"
fi
exec "$root/build/deflect" --headless --scene Prototype1 --seconds 6 --data "$root/out/demo-data" \
  --dump "$root/out/demo-dump.json" --screenshot "$root/out/demo.png" "$@"
