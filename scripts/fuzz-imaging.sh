#!/usr/bin/env bash
# Builds the picture decoders' libFuzzer target with clang and runs it for SECONDS (default 60);
# prints the executions and the crashes found. Exit status 0 when there were none.
#   scripts/fuzz-imaging.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLERY_FUZZ=ON -DQUILLERY_GUI=OFF -DQUILLERY_BENCH=OFF \
  > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_imaging fuzz_imaging_seeds --parallel "${QUILLERY_JOBS:-2}" > "$build/build.log" 2>&1 \
  || { tail -50 "$build/build.log"; exit 1; }

work="$build/fuzz-imaging"
mkdir -p "$work/corpus" "$work/artifacts"
"$build/tests/imaging/fuzz/fuzz_imaging_seeds" "$work/corpus" > /dev/null
log="$work/run.log"
# The corpus grows across runs; artifacts of this run only are counted.
rm -f "$work"/artifacts/*
"$build/tests/imaging/fuzz/fuzz_imaging" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" > "$log" 2>&1 || true

executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
crashes=$(find "$work/artifacts" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
echo "executions: ${executions:-0}"
echo "crashes: $crashes"
if [ "$crashes" -ne 0 ]; then
  ls "$work/artifacts"
  grep -m 20 -E 'ERROR|SUMMARY|==[0-9]+==' "$log" || true
  exit 1
fi
