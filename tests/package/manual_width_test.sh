#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page renders on an 80-column terminal without a warning (a table too wide, an
# unknown request) and with no line longer than 80 characters.
#   manual_width_test.sh MANUAL
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$1" 2>&1 >"$out")
[ -z "$warnings" ] || { echo "man --warnings: $warnings"; exit 1; }
widest=$(LC_ALL=C.UTF-8 wc -L < "$out")
echo "the manual page's widest line at 80 columns: $widest characters"
[ "$widest" -le 80 ] && [ "$widest" -gt 40 ]
