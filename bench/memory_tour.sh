#!/usr/bin/env bash
# The windowed game's resident memory after visiting every level (memory_tour_script.sh): from
# the survival scene to the stage select, then into each level from its card and out through its
# pause panel, up to Level_30 and back to the stage select. Needs a display (Xvfb will do):
#   DISPLAY=:77 bench/memory_tour.sh [path/to/deflect [config.toml]]
# Prints the scenes loaded, the peak (VmHWM) and the final resident size (VmRSS) in kB.
set -euo pipefail
game="${1:-build/deflect}"
config=()
[ -n "${2:-}" ] && config=(--config "$(realpath "$2")")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$game" settings set WhetherUserPlayedMoreThanOnce bool 1 --data "$work/data" > /dev/null
"$game" settings set Difficulty int 1 --data "$work/data" > /dev/null
"$game" settings set SaveData string "$("$(dirname "$0")/memory_tour_script.sh" record)" \
  --data "$work/data" > /dev/null
"$(dirname "$0")/memory_tour_script.sh" > "$work/tour.script"

"$game" --platform android --scene SurvivalMode_0 --data "$work/data" "${config[@]}" \
  --script "$work/tour.script" --seconds 130 --trace "$work/trace.jsonl" 2> "$work/err" &
pid=$!
status=""
while kill -0 "$pid" 2> /dev/null; do
  status="$(cat "/proc/$pid/status" 2> /dev/null || echo "$status")"
  sleep 0.5
done
if ! wait "$pid"; then
  echo "the tour failed:" >&2
  tail -n 3 "$work/err" >&2
  exit 1
fi
echo "scenes loaded: $(grep -c '"scene-loaded"' "$work/trace.jsonl")"
grep -E 'VmHWM|VmRSS' <<< "$status"
