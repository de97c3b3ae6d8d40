#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A window manager that starts, or restarts, while the help box is open frames the box (it
# reparents a shown window, which unmaps it) and leaves it open: the box is still shown after
# it, digits typed then change nothing, Escape closes it, and the main window takes keys again.
# Rows: matchbox's and twm, each started with the box open, and started before and then
# restarted with the box open; and the box iconified by twm, which leaves it open too.
#   window_manager_start_test.sh CALCULATOR      (run under tests/support/with_xvfb.sh)
set -u
calc=$1
source "$(dirname "$0")/../support/x11_drive.sh"
test_workspace
status=0
fail() { echo "$*" >&2; status=1; row_failed=1; }
# twm places new windows where they ask, without waiting for a click, and takes its fonts from
# the server's own "fixed" (it ends at once without one it can open).
printf 'RandomPlacement\nUsePPosition "on"\n' > "$work/twmrc"
for font in TitleFont ResizeFont MenuFont IconFont IconManagerFont; do echo "$font \"fixed\"" >> "$work/twmrc"; done
start_manager() {  # NAME
  case $1 in
    matchbox) matchbox-window-manager -use_titlebar yes >/dev/null 2>&1 & ;;
    twm) twm -f "$work/twmrc" >/dev/null 2>&1 & ;;
  esac
  manager=$!
  sleep 0.7
  kill -0 "$manager" 2>/dev/null || fail "$1 did not start"
}
stop_manager() {
  kill "$manager" 2>/dev/null
  wait "$manager" 2>/dev/null
}
help_shown() { xdotool search --onlyvisible --name '^Help$' 2>/dev/null | head -n 1; }
for row_spec in "matchbox started" "matchbox restarted" "twm started" "twm restarted" "twm iconified"; do
  read -r name how <<<"$row_spec"
  {
    row="$name $how with the help box open"
    [ "$how" = iconified ] && row="the help box iconified by $name"
    row_failed=0
    [ "$how" != started ] && start_manager "$name"
    "$calc" >/dev/null 2>&1 &
    pid=$!
    wait_window Calculator || { fail "$row: no window"; continue; }
    press Calculator Escape 1 2
    # "?", the last key in the Tab order, pressed with Space.
    press Calculator shift+Tab space
    timeout 5 xdotool search --sync --onlyvisible --name '^Help$' >/dev/null || { fail "$row: no help box"; }
    if [ "$how" = iconified ]; then
      # An icon is not closed: the box is still there, unmapped, and shown again from its icon.
      box=$(help_shown)
      [ -n "$box" ] && timeout 5 xdotool windowminimize --sync "$box"
      sleep 0.5
      [ -z "$(help_shown)" ] && xdotool search --name '^Help$' >/dev/null || fail "$row: not an icon, or closed"
      timeout 10 xdotool key 1 5
      sleep 0.3
      [ -n "$box" ] && timeout 5 xdotool windowmap --sync "$box"
      for _ in $(seq 40); do [ -n "$(help_shown)" ] && break; sleep 0.05; done
    else
      if [ "$how" = restarted ]; then stop_manager; fi
      start_manager "$name"
      sleep 0.5
    fi
    [ -n "$(help_shown)" ] || fail "$row: the help box closed"
    # Framed: the manager has given the box its state.
    xprop -id "$(help_shown)" WM_STATE 2>/dev/null | grep -q 'window state' || fail "$row: $name did not frame the box"
    timeout 10 xdotool key 1 5
    sleep 0.3
    [ -n "$(help_shown)" ] || fail "$row: the help box closed after the digits"
    box=$(help_shown)
    [ -n "$box" ] && timeout 10 xdotool windowfocus --sync "$box" key Escape
    for _ in $(seq 40); do [ -z "$(help_shown)" ] && break; sleep 0.05; done
    [ -z "$(help_shown)" ] || fail "$row: Escape did not close the box"
    press Calculator ctrl+c
    copied=$(clipboard_text)
    [ "$copied" = 12 ] || fail "$row: the display shows '$copied' after the box, not '12'"
    [ "$row_failed" = 0 ] && echo "$row: the box stayed open; after it the display shows '$copied'"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
    stop_manager
  }
done
exit $status
