#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Says why a test program's run failed, from its log: the test framework's failures and a
# sanitizer's report; where the log has neither (a crash, an exit status alone), its last lines.
#   why_failed.sh LOG
set -u
pattern='Failure|Which is|unlike|Expected|FAILED|not |ERROR: |SUMMARY: |runtime error|^    #[0-9]+ '
if grep -qE "$pattern" "$1"; then
  grep -E "$pattern" "$1" | head -n 30
else
  echo "no test failed, yet the run did; the end of its log:"
  tail -n 15 "$1"
fi
