#!/usr/bin/env bash
# Prints the memory tour's script (times since launch): from the survival scene's death panel to
# the stage select, then into each level from its card, paused just after the ball's launch and
# left through the pause panel, up to Level_30 and back to the stage select. Every card must be
# open: `memory_tour_script.sh record` prints the "SaveData" record to store first, each level
# cleared. The window's tour (memory_tour.sh) and the page's (web/page_figures.js) play the same
# one. A level is left before its ball can die, so no level's design can stop the tour.
set -euo pipefail
if [ "${1:-}" = record ]; then
  record="s"
  for level in $(seq 1 30); do record="${record}_${level}:A"; done
  echo "$record"
  exit 0
fi
echo "at 7.0 click BtLevelSelectOfPanelDeath"
# A level appears 0.8 s after its card's press and launches the ball 0.85 s later; the first
# level opens with its how-to-play panel and launches once it is closed.
echo "at 8.0 click BtGoTo:Level_1"
echo "at 9.1 click BtOnOffPanelHowToPlay"
echo "at 10.2 click BtPause"
echo "at 10.5 click BtExitLevelOfPanelPause"
for level in $(seq 2 30); do
  at=$(awk -v n="$level" 'BEGIN { printf "%.2f", 12 + 4 * (n - 2) }')
  echo "at $at click BtGoTo:Level_$level"
  echo "at $(awk -v t="$at" 'BEGIN { printf "%.2f", t + 2.1 }') click BtPause"
  echo "at $(awk -v t="$at" 'BEGIN { printf "%.2f", t + 2.4 }') click BtExitLevelOfPanelPause"
done
