#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the project's sources (or the files given)
# and fails on any finding. It needs compile commands without the compiler's precompiled headers,
# so it configures a folder of its own (build-tidy); nothing is built there.
#   scripts/tidy.sh               every source file
#   scripts/tidy.sh a.cpp b.cpp   only these
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dir=build-tidy
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLERY_PCH=OFF > "$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log"; exit 1; }
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' | grep -v '^tests/fuzz/')
fi
log=$(mktemp)
run-clang-tidy -quiet -p "$dir" -j "${QUILLERY_JOBS:-$(nproc)}" "${files[@]/#/$root/}" > "$log" 2>&1 || true
findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$log" | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "clang-tidy: $(echo "$findings" | wc -l) finding(s); details in $log" >&2
  exit 1
fi
rm -f "$log"
echo "clang-tidy: clean"
