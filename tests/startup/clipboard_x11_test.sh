#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copy and paste through the real X clipboard, read and served by another process: Ctrl+C
# after "1 2 × 3 +" gives "36+"; a paste of " 12.5 " types 12.5; a paste of "1,5" types
# nothing.
#   clipboard_x11_test.sh CALCULATOR XDRIVE      (run under xvfb-run)
set -u
calc=$1
xdrive=$2
"$calc" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
status=0
expect() {  # WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "$1: '$3', not '$2'" >&2
    status=1
  else
    echo "$1: '$3'"
  fi
}
expect "copy after 1 2 × 3 +" "36+" \
  "$("$xdrive" Calculator wait key:1 key:2 key:KP_Multiply key:3 key:KP_Add key:ctrl+c clipboard)"
expect "paste of ' 12.5 ', then copy" "12.5" \
  "$("$xdrive" Calculator key:Escape "paste: 12.5 " key:ctrl+c clipboard)"
expect "paste of '1,5', then copy" "12.5" "$("$xdrive" Calculator paste:1,5 key:ctrl+c clipboard)"
expect "paste of '×2', Return, copy" "25" "$("$xdrive" Calculator paste:×2 key:Return key:ctrl+c clipboard)"
exit $status
