#!/usr/bin/env bash
# Long crash runs, each ROUNDS times (default 500): a writer, an importer whose transactions
# outgrow memory and spill, and a word index make, all killed with SIGKILL at random moments.
# Prints kills survived and, for the writer, records checked and records lost (which must be 0).
#   scripts/crash-test.sh [ROUNDS] [BUILD_DIR]
set -euo pipefail
rounds=${1:-500}
build=${2:-build}
table_tests="$build/tests/engine/table/test_engine_table"
make_tests="$build/tests/wordindex/ff/test_wordindex_ff"
for binary in "$table_tests" "$make_tests"; do
  [ -x "$binary" ] || { echo "build first: $binary is missing" >&2; exit 1; }
done
QUILLERY_CRASH_ROUNDS=$rounds "$table_tests" --gtest_filter='CommitCrash.AWriterKilledAtRandom*:SpillCrash.AnImporterKilledAtRandom*' |
  grep -E "kills survived|FAILED|PASSED"
QUILLERY_CRASH_ROUNDS=$rounds "$make_tests" --gtest_filter='MakeCrash.*' | grep -E "kills survived|FAILED|PASSED"
