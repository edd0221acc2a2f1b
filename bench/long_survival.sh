#!/usr/bin/env bash
# Survival mode headless, two ways: the ball kept on the course by the shipped survival solution
# for as long as it lasts (five minutes; nothing else keeps a ball alive for long, as leaving the
# course ends a run), and for one simulated hour (or as many as given) the ball left to die and
# the run retried from the death panel, again and again. Resident memory is read while each
# runs, at every simulated minute:
#   bench/long_survival.sh path/to/deflect [hours]
# Prints the resident size (kB) after the first minute, at the end, the growth between them, and
# the peak. Run it on a LeakSanitizer build to have leaks reported at the end (exit status 1).
set -euo pipefail
game="$(realpath "${1:-build/deflect}")"
hours="${2:-1}"
seconds=$(awk -v h="$hours" 'BEGIN { print h * 3600 }')
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

prepare() {
  rm -rf "$work/data"
  "$game" settings set Difficulty int 1 --data "$work/data" > /dev/null
  "$game" settings set SaveData string "stamp_1:A" --data "$work/data" > /dev/null  # survival opens
}

# The ball in play for the whole run, with the survival draws the solution was found with.
solution="$(dirname "$(realpath "$0")")/../scenes/solutions/SurvivalMode_0.script"
alive_seconds=$(awk -v s="$seconds" 'BEGIN { print (s < 300 ? s : 300) }')

# Death and retry, each retry a whole number of 0.1 s after the last load, where frames (1/60 s)
# and fixed steps (1/50 s) line up again, so every cycle plays alike.
retry_script() {
  prepare
  echo "at 6.00833 click BtRetryOfPanelDeath" > "$work/one.script"
  "$game" --headless --scene SurvivalMode_0 --data "$work/data" --script "$work/one.script" \
    --seconds 12 --trace "$work/one.jsonl"
  # From one load to the next, in frames, and the frames the retry waits to make it aligned.
  local cycle
  cycle=$(grep scene-loaded "$work/one.jsonl" | grep '"scene":"SurvivalMode_0"' |
    sed 's/.*"frame":\([0-9]*\).*/\1/' |
    awk 'NR == 1 { a = $1 } NR == 2 { d = $1 - a; print d, (6 - d % 6) % 6 }')
  awk -v end="$seconds" -v cycle="$cycle" 'BEGIN {
    split(cycle, c, " ")
    period = (c[1] + c[2]) / 60
    for (start = 0; start + period < end; start += period)
      printf "at %.5f click BtRetryOfPanelDeath\n", start + 6.00833 + c[2] / 60
  }'
}

# Runs the script headless; samples VmRSS and the last traced time until the game ends.
measure() {
  local name="$1" script="$2" seconds="$3"
  prepare
  "$game" --headless --scene SurvivalMode_0 --data "$work/data" --script "$script" \
    --seconds "$seconds" --seed 1 --trace "$work/$name.jsonl" 2> "$work/$name.err" &
  local pid=$! minute=1 first="" last="" peak=0 rss now
  while kill -0 "$pid" 2> /dev/null; do
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2> /dev/null || true)
    now=$(tail -n 1 "$work/$name.jsonl" 2> /dev/null |
      sed -n 's/.*"realTime":\([0-9.]*\).*/\1/p' || true)
    if [ -n "$rss" ]; then
      last="$rss"
      if [ "$rss" -gt "$peak" ]; then peak="$rss"; fi
      if [ -n "$now" ] && awk -v t="$now" -v m="$minute" 'BEGIN { exit !(t >= m * 60) }'; then
        [ -z "$first" ] && first="$rss"
        minute=$(awk -v t="$now" 'BEGIN { print int(t / 60) + 1 }')
      fi
    fi
    sleep 0.02
  done
  local status=0
  wait "$pid" || status=$?
  local deaths
  deaths=$(grep -c '"event":"death"' "$work/$name.jsonl" || true)
  echo "$name: ${seconds} s simulated, $deaths deaths; RSS after the first minute ${first:-?} kB," \
    "at the end $last kB, growth $((${last:-0} - ${first:-0})) kB, peak $peak kB; exit $status"
  if [ "$status" -ne 0 ]; then
    cat "$work/$name.err" >&2
    return "$status"
  fi
}

retry_script > "$work/retry.script"
measure alive "$solution" "$alive_seconds"
measure retry "$work/retry.script" "$seconds"
