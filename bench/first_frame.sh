#!/usr/bin/env bash
# Seconds from starting the windowed game to its first picture on the screen: the first run on a
# fresh data folder (a first start, which makes the settings and the emulated cloud), then four
# more on that folder. Needs a display (Xvfb will do) and the probe the bench build makes:
#   DISPLAY=:77 bench/first_frame.sh [path/to/deflect [path/to/probe.so]]
set -euo pipefail
game="${1:-build/deflect}"
probe="$(realpath "${2:-$(dirname "$game")/bench/libdeflect_first_frame_probe.so}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for run in 1 2 3 4 5; do
  rm -f "$work/shown"
  start=$EPOCHREALTIME
  DEFLECT_FIRST_FRAME_FILE="$work/shown" LD_PRELOAD="$probe" \
    "$game" --data "$work/data" --seconds 1 2> /dev/null
  [ "$run" = 1 ] && label="first start" || label="later start"
  awk -v start="$start" -v label="$label" '{ printf "%s: %.3f s\n", label, $1 - start }' \
    "$work/shown"
done
