#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Replays every transcripts/NAME.in and compares the output with NAME.expected.
set -u
replay=$1
dir=$2
status=0
count=0
for input in "$dir"/*.in; do
  name=$(basename "$input" .in)
  if ! diff -u "$dir/$name.expected" <("$replay" < "$input"); then
    echo "transcript $name: output differs" >&2
    status=1
  fi
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "no transcripts in $dir" >&2; exit 1; }
exit $status
