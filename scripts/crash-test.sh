#!/usr/bin/env bash
# Long crash run: a writer killed with SIGKILL at random moments, ROUNDS times (default 500).
# Prints kills survived, records checked and records lost (which must be 0).
#   scripts/crash-test.sh [ROUNDS] [BUILD_DIR]
set -euo pipefail
rounds=${1:-500}
build=${2:-build}
test_binary="$build/tests/engine/table/test_engine_table"
[ -x "$test_binary" ] || { echo "build first: $test_binary is missing" >&2; exit 1; }
QUILLERY_CRASH_ROUNDS=$rounds "$test_binary" --gtest_filter='CommitCrash.AWriterKilledAtRandom*' | grep -E "kills survived|FAILED|PASSED"
