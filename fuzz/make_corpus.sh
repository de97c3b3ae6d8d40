#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the fuzzer's seed corpus (fuzz/corpus) from the key sequences of the test tables and
# the replay transcripts: one file a sequence, one key line a line.
set -euo pipefail
cd "$(dirname "$0")/.."
out=fuzz/corpus
rm -rf "$out" && mkdir -p "$out"
n=0
# Table rows begin with the keys: {"1 2 × 3 +", ...}
grep -ohP '\{"\K[^"]+(?=", )' tests/engine/entry_test.cpp tests/gui/*.cpp tests/evaluation/*.cpp | sort -u | while IFS= read -r keys; do
  n=$((n + 1))
  for token in $keys; do
    if [[ $token =~ ^[0-9.]{2,}$ ]]; then
      grep -o . <<< "$token"   # a run of digits is typed digit by digit
    else
      printf '%s\n' "$token"
    fi
  done > "$out/table-$(printf '%03d' "$n")"
done
for t in tests/replay/transcripts/*.in; do cp "$t" "$out/transcript-$(basename "$t" .in)"; done
# Numbers near the double range and the size limit.
printf 'repeat:308:9\n+\n' > "$out/near-range-308-nines"
printf 'repeat:309:9\n=\n' > "$out/beyond-range-309-nines"
printf '1\nrepeat:308:0\n÷\n3\n=\n' > "$out/ten-to-308"
printf '2\nxⁿ\n1\n0\n4\n8\n5\n7\n6\n+\n1\n=\n' > "$out/power-at-limit"
printf '7\n1\n4\n2\n1\nx!\n' > "$out/largest-factorial"
printf '2\nxⁿ\n1\n0\n4\n8\n5\n7\n6\n×\n2\n=\n' > "$out/product-over-limit"
printf '2\nxⁿ\n5\n2\n4\n2\n8\n8\n×\n=\n' > "$out/square-at-limit"
printf 'repeat:10000:7\n+\n' > "$out/ten-thousand-digits"
printf 'repeat:300:1\nrepeat:10000:⌫\n' > "$out/backspaces"
ls "$out" | wc -l
