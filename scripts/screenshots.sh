#!/usr/bin/env bash
# Regenerates docs/screenshots/*.png headless, each from a short scripted run in a fresh data
# folder. Run from anywhere: scripts/screenshots.sh [path/to/deflect] (default build/deflect).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$(realpath "${1:-$root/build/deflect}")"
colour_vision="$(dirname "$game")/tools/deflect_colour_vision"
out="$root/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot NAME SECONDS SCRIPT-TEXT [SETTING...] -- [GAME-ARGS...]
# Each SETTING is KEY=KIND:VALUE, stored before the run.
shot() {
  local name="$1" seconds="$2" script="$3"
  shift 3
  local data="$work/$name"
  mkdir -p "$data"
  # A player who has played before, so no first-run delays hold the ads back.
  "$game" settings set WhetherUserPlayedMoreThanOnce bool 1 --data "$data" > /dev/null
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    local key="${1%%=*}" rest="${1#*=}"
    "$game" settings set "$key" "${rest%%:*}" "${rest#*:}" --data "$data" > /dev/null
    shift
  done
  [ "$#" -gt 0 ] && shift
  printf '%s\n' "$script" > "$work/$name.script"
  "$game" --headless --seed 1 --data "$data" --script "$work/$name.script" \
    --seconds "$seconds" --screenshot "$out/$name.png" "$@"
  echo "wrote docs/screenshots/$name.png"
}

solution() { grep -v '^#' "$root/scenes/solutions/$1.script"; }

# The first level opens with the how-to-play panel; its OK lets the level start 0.05 s later.
ok="at 0.10 click BtOnOffPanelHowToPlay"

# The first plate of the solution is down; a second drag is under way when the run ends, the
# faint outline beside the ball showing where its release would lay the plate.
shot level-play 2.25 "$(solution Level_1 | head -n 2)
at 2.10 press 660 380
at 2.15 move 600 280" Difficulty=int:1 -- --scene Level_1

shot pause 1.85 "$ok
at 1.55 click BtPause" Difficulty=int:1 -- --scene Level_1

shot resume-countdown 2.55 "$ok
at 1.55 click BtPause
at 1.85 click BtResumeOfPanelPause" Difficulty=int:1 -- --scene Level_1

shot clear-tally 10.55 "$(solution Level_1)" Difficulty=int:1 -- --scene Level_1

# No plate at all: the ball falls onto the needles.
shot death 4.25 "$ok" Difficulty=int:1 -- --scene Level_1

shot reward-skip 4.55 "$ok
at 3.65 click BtWantSkipOnDeathPanel" Difficulty=int:1 -- --scene Level_1

# The clear adds 1 to the interstitial counter and the retry 0.25, which meets the term of 10.
shot ad 12 "$(solution Level_7)
at 11.40 click BtRetryOfPanelClear" Difficulty=int:1 InterstitialAdCount=float:8.75 \
  TermOfInterstitialAd=float:10 -- --scene Level_7 --platform android

# Plates tilted against the ball's way bounce it back towards the wall that chases it.
survival_drags() {
  for i in $(seq 0 6); do
    awk -v i="$i" 'BEGIN { printf "at %.2f drag 640 400 700 300\n", 1.7 + 0.8 * i }'
  done
}
shot survival 6.25 "$(survival_drags)" -- --scene SurvivalMode_0
# Early in the run the wall is still off screen: the marker at the left edge says how far it is,
# and the course's ceiling runs on over the gap beside the start.
shot survival-wall-marker 3 "$(survival_drags)" -- --scene SurvivalMode_0

# Before the launch: the marker at the edge points the way to the clear item, and the caption
# stands on its sign in the world, clear of the pieces.
shot goal-marker 0.5 "" Difficulty=int:1 -- --scene Level_9

# The ghost of the best clear: the solution is kept first; the next attempt leaves out its fourth
# drag, and the ghost goes on along the kept run above the ball.
mkdir -p "$work/ghost"
"$game" settings set Difficulty int 1 --data "$work/ghost" > /dev/null
"$game" --headless --seed 1 --data "$work/ghost" --scene Level_1 \
  --script "$root/scenes/solutions/Level_1.script" --seconds 7
shot ghost 3.3 "$(solution Level_1 | head -n 4)" -- --scene Level_1

# The first level as it opens: its film shows the drag that works, the outline beside the ball.
shot how-to-play 0.75 "" Difficulty=int:1 -- --scene Level_1

# Every thing a level is made of, side by side and named, from the level generator's own pieces;
# then the same picture as players with red-green colour blindness see it.
python3 - "$root/tools" "$work/Items.json" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[1])
from levels import pieces as g
from levels.scene import Physics, level

course = [
    g.wall("Wall", -7.6, -0.5, 7, angle=90, thickness=0.5),
    g.needle_strip("Needles", -6.8, -4.5, 3),
    g.needle_block("NeedleBlock", -4.6, -0.5, 0.8, 3),
    g.time_item("ItemAddThreeSeconds", -2.2, 2.2),
    g.clear_item(1.2, 2.2),
    g.traffic_area("TrafficArea", 1.2, -0.4, 2.2, 1.6),
    g.magnet("MagnetN", 4.6, 1.8, True, radius=1.3),
    g.magnet("MagnetS", 4.6, -2.0, False, radius=1.3),
    g.bumper("Bumper", 7.4, -0.5),
]
scene = level("Items", (-2.2, -2.2), Physics(launch=0), course)
camera = scene["objects"][0]
camera["position"] = [0, 0, -10]
camera["components"] = [c for c in camera["components"] if c["type"] != "CameraMoving"]
for entry in scene["objects"]:
    if entry["name"] in ("TextTimeLeft", "BtPause"):
        entry["active"] = False

def caption(text, x, y):
    return {"name": "Caption" + text.split()[0], "position": [640 + 72 * x, 360 + 72 * y, 0],
            "components": [{"type": "UiRect", "size": [220, 30]},
                           {"type": "Text", "text": text, "fontSize": 22,
                            "color": [0.92, 0.92, 0.94, 1]}]}

scene["objects"] += [caption(*c) for c in (
    ("wall", -7.6, 3.4), ("needles", -5.3, -3.7), ("needle block", -4.6, 1.4),
    ("+3 seconds", -2.2, 1.5), ("ball", -1.3, 0.8), ("clear: the goal", 1.2, 3.4),
    ("traffic light", 1.2, 0.3), ("deadly while red", 1.2, -3.4), ("magnet N: pulls", 4.6, 3.4),
    ("magnet S: pushes", 4.6, -3.6), ("bumper", 7.4, 0.6))]
json.dump(scene, open(sys.argv[2], "w"))
PY
shot items 2.4 "" -- --scene-file "$work/Items.json"
for vision in deuteranopia protanopia; do
  "$colour_vision" "$out/items.png" "$out/items-$vision.png" "$vision"
  echo "wrote docs/screenshots/items-$vision.png"
done

# --- six levels ------------------------------------------------------------------------------

# Six levels in play, each watched through its shipped solution to a moment that shows its pieces.
level_shot() {
  local name="$1" level="$2" seconds="$3"
  "$game" --headless --watch "$level" --seconds "$seconds" --screenshot "$out/$name.png"
  echo "wrote docs/screenshots/$name.png"
}
# The two magnets' fields: the S push in blue, the N pull in orange.
level_shot field-s Level_10 2.6
level_shot field-n Level_9 2.6
level_shot level-04-timing Level_4 3
level_shot level-09-magnet Level_9 3
level_shot level-13-wheels Level_13 4.5
level_shot level-16-lights Level_16 6
level_shot level-20-breakthrough Level_20 4.5
level_shot level-30-finale Level_30 6

# --- the front end ----------------------------------------------------------------------------

record="2024|05|01|12|00|00_1:A_2:A_3:B_4:C_5:A_6:F_7:B"
for level in $(seq 8 30); do record="${record}_${level}:F"; done
logs=""
for n in 7 5 4 3 2 2 1; do
  logs="${logs}[2024. 05. 0${n}. 18 : 0${n} : 09] Level ${n}, Grade A, 1${n} seconds left."$'\n'
done
progress=(SaveData=string:"$record" SkippedLevels=string:6 BestSurvivalModeScore=int:12480
  PlayLogs=string:"$logs" TheNumberOfPlayLogs=int:7)
cat > "$work/seed.json" <<JSON
{"leaderboard_global_ranking": [
  {"name": "Mina", "score": 20210}, {"name": "Joon", "score": 9030}, {"name": "Ari", "score": 7400},
  {"name": "Sol", "score": 3100, "daysAgo": 2}, {"name": "Haneul", "score": 41000, "daysAgo": 30}]}
JSON
printf '[services]\nleaderboard_seed = "%s"\n' "$work/seed.json" > "$work/seeded.toml"
android=(--platform android --config "$work/seeded.toml")

shot title 2 ""
shot title-quit 0.6 "at 0.50 click BtOnOffPanelQuit"
shot title-rating 0.6 "at 0.50 back"
shot stage-select 1 "at 0.50 click BtLoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel" \
  "${progress[@]}" -- --scene StageSelectScene "${android[@]}"
shot survival-refused 0.6 "at 0.50 click BtEnterSurvivalMode" -- --scene StageSelectScene
shot entering-level 0.7 "at 0.50 click BtGoTo:Level_1" -- --scene StageSelectScene
shot leaderboard 0.8 "at 0.50 click BtShowLeaderBoardGlobalRanking" "${progress[@]}" -- \
  --scene StageSelectScene "${android[@]}"
shot options 0.5 "" "${progress[@]}" -- --scene Page_Options
shot ghost-off 0.6 "at 0.50 click BtToggleGhost" "${progress[@]}" -- --scene Page_Options
shot play-log 0.6 "at 0.50 click BtOnOffPanelPlayLogsOfGroupOfGame" "${progress[@]}" -- \
  --scene Page_Options
shot reset-data 0.6 "at 0.50 click BtOnoffPanelResetDataOfGroupOfData" -- --scene Page_Options
shot achievements 0.6 "at 0.50 click BtOpenAchievementUI" -- --scene Page_Options --platform android
shot backup-confirm 0.6 "at 0.50 click BtOpenPanelCautionBeforeBackUp" "${progress[@]}" -- \
  --scene Page_Options --platform android
shot restore-confirm 0.6 "at 0.50 click BtOpenPanelCautionBeforeRestore" -- --scene Page_Options \
  --platform android
# The busy panel stands until the next frame's answer: the run ends on the frame of the press.
shot cloud-busy 0.6 "at 0.50 click BtOpenPanelCautionBeforeBackUp
at 0.60 click BtPlayGameCloudDataSave" "${progress[@]}" -- --scene Page_Options --platform android
shot backup-done 1 "at 0.50 click BtOpenPanelCautionBeforeBackUp
at 0.60 click BtPlayGameCloudDataSave" "${progress[@]}" -- --scene Page_Options --platform android
shot backup-failed 1 "at 0.50 click BtOpenPanelCautionBeforeBackUp
at 0.60 click BtPlayGameCloudDataSave" -- --scene Page_Options --platform android
# Backed up, reset, restored: the done panel says what came back over the empty device.
shot restore-done 3 "at 0.50 click BtOpenPanelCautionBeforeBackUp
at 0.60 click BtPlayGameCloudDataSave
at 0.90 click BtClosePanelSavingDataToCloudIsDone
at 1.00 click BtOnoffPanelResetDataOfGroupOfData
at 1.10 click BtKillAllSettings
at 1.60 click BtGoToOptionScene
at 2.00 click BtOpenPanelCautionBeforeRestore
at 2.10 click BtPlayGameCloudDataLoad" "${progress[@]}" -- --scene Page_Options --platform android
shot undo-restore 3 "at 0.50 click BtOpenPanelCautionBeforeBackUp
at 0.60 click BtPlayGameCloudDataSave
at 0.90 click BtClosePanelSavingDataToCloudIsDone
at 1.00 click BtOpenPanelCautionBeforeRestore
at 1.10 click BtPlayGameCloudDataLoad
at 1.50 click BtClosePanelLoadingDataToCloudIsDone" "${progress[@]}" -- --scene Page_Options \
  --platform android
shot restore-failed 1 "at 0.50 click BtOpenPanelCautionBeforeRestore
at 0.60 click BtPlayGameCloudDataLoad" -- --scene Page_Options --platform android
