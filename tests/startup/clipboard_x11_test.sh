#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copy and paste through the real X clipboard, read and served by another process: Ctrl+C
# after "1 2 × 3 +" gives "36+"; a paste of " 12.5 " types 12.5; a paste of "1,5" types
# nothing.
#   clipboard_x11_test.sh CALCULATOR      (run under tests/support/with_xvfb.sh)
set -u
calc=$1
source "$(dirname "$0")/../support/x11_drive.sh"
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
wait_window Calculator || exit 1
press Calculator 1 2 KP_Multiply 3 KP_Add ctrl+c
expect "copy after 1 2 × 3 +" "36+" "$(clipboard_text)"
press Calculator Escape
paste_text Calculator " 12.5 "
press Calculator ctrl+c
expect "paste of ' 12.5 ', then copy" "12.5" "$(clipboard_text)"
paste_text Calculator "1,5"
press Calculator ctrl+c
expect "paste of '1,5', then copy" "12.5" "$(clipboard_text)"
paste_text Calculator "×2"
press Calculator Return ctrl+c
expect "paste of '×2', Return, copy" "25" "$(clipboard_text)"
exit $status
