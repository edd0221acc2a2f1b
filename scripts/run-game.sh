#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window. Without a display it plays
# a short headless demonstration instead, the first level's solution replayed, and writes its
# last frame and a state dump to out/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DDEFLECT_TESTS=OFF -DDEFLECT_BENCH=OFF
mkdir -p "$root/out"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/deflect" "$@"
fi
game="$root/build/deflect"
if [ -f "$root/scenes/solutions/Level_1.script" ]; then
  # The solution plays at the difficulty it was found at, on a data folder of its own.
  demo=(--watch Level_1)
else
  demo=(--scene Prototype1 --seconds 6 --data "$root/out/demo-data")
fi
"$game" --headless "${demo[@]}" --dump "$root/out/demo-dump.json" --screenshot "$root/out/demo.png" "$@"
echo "deflect: no display; played a headless demonstration: out/demo.png, out/demo-dump.json"
