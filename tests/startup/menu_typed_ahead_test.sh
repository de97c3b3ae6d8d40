#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keys typed ahead into the menu opened from the keyboard act on the item they name, at every
# speed: with the display at "12" and another program's "7" on the clipboard, Menu Down Return
# pastes ("127") and Menu Return copies ("12"), 10 times of 10 with 0, 1, 5 and 30 ms between
# the keys and with the keys typed while the program is stopped for 0.4 s. After each, "3" and
# Ctrl+C must reach the main window, so a menu left open shows too.
#   menu_typed_ahead_test.sh CALCULATOR      (run under tests/support/with_xvfb.sh)
set -u
calc=$1
source "$(dirname "$0")/../support/x11_drive.sh"
test_workspace
"$calc" >/dev/null 2>&1 &
pid=$!
wait_window Calculator || exit 1
status=0
# Types $2... with $1 ms between the keys, or with the program stopped ("stall").
typed() {
  local gap=$1
  shift
  if [ "$gap" = stall ]; then
    kill -STOP "$pid"
    timeout 10 xdotool key --delay 1 "$@"
    sleep 0.4
    kill -CONT "$pid"
  else
    timeout 10 xdotool key --delay "$gap" "$@"
  fi
}
for gap in 0 1 5 30 stall; do
  for keys in "Down Return" "Return"; do
    [ "$keys" = Return ] && expected=123 || expected=1273
    right=0
    for _ in $(seq 10); do
      press Calculator Escape 1 2
      printf 7 | timeout 10 xclip -i -selection clipboard -quiet >/dev/null 2>&1 &
      owner=$!
      sleep 0.1
      # shellcheck disable=SC2086  # the keys are words of their own
      typed "$gap" Menu $keys
      sleep 0.3
      press Calculator 3 ctrl+c
      got=$(clipboard_text)
      kill "$owner" 2>/dev/null
      wait "$owner" 2>/dev/null
      if [ "$got" = "$expected" ]; then
        right=$((right + 1))
      else
        echo "gap $gap, Menu $keys: then 3 and Ctrl+C copy '$got', not '$expected'" >&2
      fi
    done
    echo "gap $gap, Menu $keys: $right of 10"
    [ "$right" = 10 ] || status=1
  done
done
exit $status
