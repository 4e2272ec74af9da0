#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz") and runs each for a bounded time, all at once. Every
# target first replays its checked-in corpus, fuzz/corpus/<target>, which keeps every input that
# ever crashed one of them; new inputs go to a scratch folder. A crash fails the run and leaves the
# input in build/fuzz/artifacts/: add it to the target's corpus folder with the fix.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 25)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-25}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/artifacts build/fuzz/scratch
pids=()
names=()
for corpus in fuzz/corpus/*/; do
  name="$(basename "$corpus")"
  scratch="build/fuzz/scratch/$name"
  mkdir -p "$scratch"
  "build/fuzz/$name" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2560 -max_len=262144 \
    -artifact_prefix="build/fuzz/artifacts/$name-" -print_final_stats=1 \
    "$scratch" "$corpus" >"build/fuzz/$name.log" 2>&1 &
  pids+=("$!")
  names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/${names[$i]}.log" || true)"
  else
    failed=1
    echo "fuzz ${names[$i]}: FAILED (see build/fuzz/${names[$i]}.log)"
    tail -n 40 "build/fuzz/${names[$i]}.log"
  fi
done
exit "$failed"
