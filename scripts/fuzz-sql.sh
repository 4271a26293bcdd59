#!/usr/bin/env bash
# Fuzzes statement preparation for SECONDS seconds: fuzz-sql.sh SECONDS
# Builds with clang, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/; a crash or a
# single input running over 10 s fails the run and leaves the input in build-fuzz/findings/.
set -euo pipefail
seconds=${1:?usage: fuzz-sql.sh SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
CC=clang CXX=clang++ "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DQUILLERY_FUZZ=ON -DQUILLERY_SANITIZE=ON -DQUILLERY_GUI=OFF -DQUILLERY_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_sql_prepare --parallel "${QUILLERY_JOBS:-2}" >/dev/null
seeds=$root/tests/engine/sql/fuzz/corpus
corpus=$build/fuzz-corpus
mkdir -p "$corpus" "$build/findings"
"$build/tests/engine/sql/fuzz_sql_prepare" "$corpus" "$seeds" \
  -dict="$root/tests/engine/sql/fuzz/sql.dict" \
  -max_total_time="$seconds" -timeout=10 -max_len=4096 \
  -artifact_prefix="$build/findings/" -print_final_stats=1
