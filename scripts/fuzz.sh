#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzzer and runs it for SECONDS (default 60) on a copy of the seed corpus.
#   scripts/fuzz.sh [SECONDS]
# Findings are written to the copy's folder, which is printed; the run fails on the first one.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work=$(mktemp -d)
cp fuzz/corpus/* "$work/"
log="$work/fuzz.log"
echo "fuzzing for $seconds s in $work"
if LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" build/fuzz/fuzz/calculator_fuzzer \
     -max_total_time="$seconds" -dict=fuzz/keys.dict -max_len=4096 -print_final_stats=1 \
     -artifact_prefix="$work/" "$work" >"$log" 2>&1; then
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|calculator_fuzzer:)|DONE' "$log"
else
  tail -n 80 "$log"
  echo "fuzzer: failure found, see $work" >&2
  exit 1
fi
