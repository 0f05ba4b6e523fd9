#!/usr/bin/env bash
# Runs the soak test over a range of seeds, each in a scratch HOME of its own,
# and prints how many passed, failed and crashed:
#   scripts/soak.sh SOAK_EXECUTABLE FIRST_SEED LAST_SEED [STEPS] [JOBS]
# A failing seed's output is kept in the folder printed at the end.
set -euo pipefail
soak=$(realpath "${1:?usage: soak.sh SOAK_EXECUTABLE FIRST_SEED LAST_SEED [STEPS] [JOBS]}")
first=${2:?first seed}
last=${3:?last seed}
steps=${4:-2000}
jobs=${5:-1}
results=$(mktemp -d)

run_seed() {
  local seed=$1 scratch status
  scratch=$(mktemp -d)
  status=0
  (cd "$scratch" && HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
    XDG_RUNTIME_DIR="$scratch" PELTO_SOAK_SEED=$seed PELTO_SOAK_STEPS=$steps QT_QPA_PLATFORM=offscreen \
    "$soak" -silent >"$results/$seed.log" 2>&1) || status=$?
  rm -rf "$scratch"
  if [ "$status" = 0 ]; then
    rm -f "$results/$seed.log"
    echo "$seed pass" >>"$results/summary"
  elif [ "$status" -gt 128 ]; then
    echo "$seed crash $status" >>"$results/summary"
  else
    echo "$seed fail $status" >>"$results/summary"
  fi
}

running=0
for seed in $(seq "$first" "$last"); do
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
grep -v ' pass' "$results/summary" | sort -n || true
echo "seeds $first-$last, $steps steps: $passed passed, $failed failed, $crashed crashed (logs in $results)"
[ "$failed" = 0 ] && [ "$crashed" = 0 ]
