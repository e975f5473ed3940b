#!/usr/bin/env bash
# Builds the parsers with clang's libFuzzer (instrumented, with the address
# and undefined-behaviour sanitizers) and runs every fuzz target for SECONDS
# each (default 60), all targets at once. Installs clang when it is missing.
# Each target grows its corpus in $BUILD/corpus/<name> from the seeds in
# fuzz/corpus/<name>; a crash leaves its input in $BUILD/crashes/ and makes
# the script fail.
#
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
case "$SECONDS_EACH" in ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 64 ;; esac
bash scripts/deps.sh clang libclang-rt-dev
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWORDGAME_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

mkdir -p "$BUILD/crashes" "$BUILD/logs"
targets=()
for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
pids=()
for name in "${targets[@]}"; do
  mkdir -p "$BUILD/corpus/$name"
  "$BUILD/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$BUILD/crashes/$name-" \
    "$BUILD/corpus/$name" "fuzz/corpus/$name" >"$BUILD/logs/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
printf '%-16s %12s %8s %8s %8s  %s\n' target executions exec/s cov ft result
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  log="$BUILD/logs/$name.log"
  if wait "${pids[$i]}"; then result=ok; else result="CRASH (see $log)"; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  printf '%-16s %12s %8s %8s %8s  %s\n' "$name" "${runs:--}" "${speed:--}" "${cov:--}" "${ft:--}" "$result"
done
exit $failed
