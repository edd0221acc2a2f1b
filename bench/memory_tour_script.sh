#!/usr/bin/env bash
# Prints the memory tour's script (times since launch): from the survival scene's death panel to
# the stage select, into Level_1 past its how-to-play panel, then each level skipped through its
# death panel and an emulated rewarded ad, up to Level_30 and back to the stage select. The
# window's tour (memory_tour.sh) and the page's (web/page_figures.js) play the same one.
set -euo pipefail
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
