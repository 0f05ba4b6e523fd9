#!/usr/bin/env bash
# Runs the soak test once per seed and prints how many passed, failed and
# crashed; a run that did not pass shows its output:
#   scripts/soak.sh SOAK_EXECUTABLE STEPS SEED...
#   scripts/soak.sh build-tests/soak_main_window 2000 $(seq 1 200)
# PELTO_SOAK_JOBS runs that many at once (1 unless set). Each run has a home
# of its own (the tests' private home) and writes only into temporary folders.
set -euo pipefail
soak=$(realpath "${1:?usage: soak.sh SOAK_EXECUTABLE STEPS SEED...}")
steps=${2:?usage: soak.sh SOAK_EXECUTABLE STEPS SEED...}
shift 2
[ $# -gt 0 ] || { echo "soak.sh: no seed given" >&2; exit 2; }
jobs=${PELTO_SOAK_JOBS:-1}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

run_seed() {
  local seed=$1 status=0
  PELTO_SOAK_SEED=$seed PELTO_SOAK_STEPS=$steps QT_QPA_PLATFORM=offscreen \
    "$soak" -silent >"$results/$seed.log" 2>&1 || status=$?
  if [ "$status" = 0 ]; then
    echo "$seed pass" >>"$results/summary"
  elif [ "$status" -gt 128 ]; then
    echo "$seed crash $status" >>"$results/summary"
  else
    echo "$seed fail $status" >>"$results/summary"
  fi
}

running=0
for seed in "$@"; do
  run_seed "$seed" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
passed=$(grep -c ' pass' "$results/summary" || true)
failed=$(grep -c ' fail' "$results/summary" || true)
crashed=$(grep -c ' crash' "$results/summary" || true)
for seed in $(grep -v ' pass' "$results/summary" | sort -n | cut -d' ' -f1); do
  echo "== seed $seed: $(grep "^$seed " "$results/summary" | cut -d' ' -f2-)"
  tail -n 60 "$results/$seed.log"
done
echo "$# seeds of $steps steps: $passed passed, $failed failed, $crashed crashed"
[ "$failed" = 0 ] && [ "$crashed" = 0 ]
