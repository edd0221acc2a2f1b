#!/usr/bin/env bash
# The windowed game's resident memory after visiting every level: from the survival scene to the
# stage select, into Level_1, then each level skipped through its death panel and an emulated
# rewarded ad, up to Level_30 and back to the stage select. Needs a display (Xvfb will do):
#   DISPLAY=:77 bench/memory_tour.sh [path/to/deflect [config.toml]]
# Prints the peak (VmHWM) and the final resident size (VmRSS) in kB.
set -euo pipefail
game="${1:-build/deflect}"
config=()
[ -n "${2:-}" ] && config=(--config "$(realpath "$2")")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$game" settings set WhetherUserPlayedMoreThanOnce bool 1 --data "$work/data" > /dev/null
"$game" settings set Difficulty int 1 --data "$work/data" > /dev/null
{
  echo "at 7.0 click BtLevelSelectOfPanelDeath"
  echo "at 8.2 click BtGoTo:Level_1"
  # The first level opens with the how-to-play panel.
  echo "at 9.5 click BtOnOffPanelHowToPlay"
  # Each level's ball dies on its needles; the skip moves on to the next level.
  for level in $(seq 1 29); do
    at=$(awk -v n="$level" 'BEGIN { printf "%.2f", 13.3 + 4.8 * (n - 1) }')
    yes=$(awk -v t="$at" 'BEGIN { printf "%.2f", t + 0.5 }')
    reward=$(awk -v t="$at" 'BEGIN { printf "%.2f", t + 1.0 }')
    echo "at $at clock +3h"
    echo "at $at click BtWantSkipOnDeathPanel"
    echo "at $yes click BtYesToSkipOnPanelWantSkip"
    echo "at $reward ad reward"
  done
  echo "at 152.50 click BtLevelSelectOfPanelDeath"
} > "$work/tour.script"

"$game" --platform android --scene SurvivalMode_0 --data "$work/data" "${config[@]}" \
  --script "$work/tour.script" --seconds 158.5 --trace "$work/trace.jsonl" 2> "$work/err" &
pid=$!
status=""
while kill -0 "$pid" 2> /dev/null; do
  status="$(cat "/proc/$pid/status" 2> /dev/null || echo "$status")"
  sleep 0.5
done
wait "$pid"
echo "scenes loaded: $(grep -c '"scene-loaded"' "$work/trace.jsonl")"
grep -E 'VmHWM|VmRSS' <<< "$status"
