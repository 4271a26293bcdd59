#!/usr/bin/env bash
# Fuzzes opening and verifying table files for SECONDS seconds: fuzz-table.sh SECONDS
# Builds with clang, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/; prints the
# executions and the crashes found (inputs left in build-fuzz/findings/table-*).
set -euo pipefail
seconds=${1:?usage: fuzz-table.sh SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
CC=clang CXX=clang++ "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DQUILLERY_FUZZ=ON -DQUILLERY_SANITIZE=ON -DQUILLERY_GUI=OFF -DQUILLERY_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_table_file --parallel "${QUILLERY_JOBS:-2}" >/dev/null
corpus=$build/fuzz-table-corpus
seeds=$build/fuzz-table-seeds
mkdir -p "$corpus" "$seeds" "$build/findings"
fuzzer="$build/tests/engine/table/fuzz_table_file"
QUILLERY_FUZZ_WRITE_SEEDS=$seeds "$fuzzer" -runs=0 "$seeds" >/dev/null 2>&1 || true
log=$build/fuzz-table.log
status=0
"$fuzzer" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 -max_len=131072 -rss_limit_mb=2048 \
  -artifact_prefix="$build/findings/table-" -print_final_stats=1 >"$log" 2>&1 || status=$?
executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
crashes=$(grep -c -E '^==[0-9]+==ERROR|deadly signal|Test unit written' "$log" || true)
echo "executions: ${executions:-0}"
echo "crashes found: $crashes"
[ "$status" -eq 0 ] || { tail -40 "$log"; exit "$status"; }
