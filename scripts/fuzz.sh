#!/usr/bin/env bash
# Runs every fuzz target of a DEFLECT_FUZZ build from its kept corpus (tests/fuzz/corpus/NAME):
#   fuzz.sh BUILD_DIR [SECONDS_EACH] [AT_ONCE]      (30 seconds each, two at a time)
# What the run finds that is new stays in a scratch folder; an input that crashes, leaks or hangs
# is kept in out/fuzz/NAME/ and the script fails naming the target.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
seconds="${2:-30}"
at_once="${3:-2}"

run_one() {
  local fuzzer="$1" seconds="$2" root="$3"
  local name scratch log
  name="$(basename "$fuzzer" _fuzzer)"
  scratch="$(mktemp -d)"
  log="$scratch/log"
  mkdir -p "$root/out/fuzz/$name" "$scratch/new"
  if "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$root/out/fuzz/$name/" "$scratch/new" "$root/tests/fuzz/corpus/$name" \
      >"$log" 2>&1; then
    echo "fuzz $name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') runs, no crash"
    rm -rf "$scratch"
  else
    echo "fuzz $name: FAILED; the input is in out/fuzz/$name/" >&2
    tail -n 40 "$log" >&2
    rm -rf "$scratch"
    return 1
  fi
}
export -f run_one

find "$build/tests/fuzz" -maxdepth 1 -name '*_fuzzer' -type f -executable | sort |
  xargs -P "$at_once" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$root"
