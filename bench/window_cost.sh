#!/usr/bin/env bash
# CPU and peak memory of the windowed game on each kind of screen: the share of a core from the
# third to the thirteenth second (utime + stime from /proc, so a busy machine does not count)
# and the peak resident size (VmHWM). Needs a display (Xvfb will do):
#   DISPLAY=:77 bench/window_cost.sh [path/to/deflect]
# Budgets: 0.12 core in play, 0.05 on a paused or still screen, 40 MB.
set -euo pipefail
game="${1:-build/deflect}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'at 0.1 click BtOnOffPanelHowToPlay\nat 2.5 click BtPause\n' > "$work/pause.script"
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

measure() {  # label, then the game's arguments
  local label=$1
  shift
  rm -rf "$work/data"
  "$game" settings set WhetherUserPlayedMoreThanOnce bool 1 --data "$work/data" > /dev/null
  "$game" --platform android --data "$work/data" --seconds 15 "$@" 2> /dev/null &
  local pid=$!
  sleep 3
  local before
  before=$(cpu_ticks "$pid")
  sleep 10
  local after peak
  after=$(cpu_ticks "$pid")
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  wait "$pid"
  awk -v label="$label" -v used=$((after - before)) -v ticks="$ticks" -v peak="$peak" \
    'BEGIN { printf "%-22s %.3f core  %6d kB peak\n", label, used / ticks / 10, peak }'
}

measure "title (moving)" --scene TitleScreenScene
measure "stage select" --scene StageSelectScene
measure "options" --scene Page_Options
measure "Level_14 in play" --watch Level_14
measure "survival in play" --watch SurvivalMode_0
measure "Level_1 paused" --scene Level_1 --script "$work/pause.script"
measure "Prototype1" --scene Prototype1
