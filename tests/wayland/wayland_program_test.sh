#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program's window under a Wayland compositor (run under with_sway.sh): its
# app_id, title, default and minimum size as the compositor has them, and "12*3+" typed shows
# "36+", as Ctrl+C gives it to wl-paste.
#   wayland_program_test.sh CALCULATOR
set -u
calc=$1
status=0
fail() { echo "FAIL $*"; status=1; }
QT_QPA_PLATFORM=wayland "$calc" 2>"${TMPDIR:-/tmp}/wayland_program_test.$$" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -f "${TMPDIR:-/tmp}/wayland_program_test.$$"' EXIT
# The window's node in the compositor's tree: app_id, name and rectangle.
window() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("app_id") == "net.pairwisecalc.Calculator":
        r = n["rect"]
        print(n["app_id"], n["name"], r["width"], r["height"])
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))'
}
for _ in $(seq 100); do
  shown=$(window)
  [ -n "$shown" ] && break
  sleep 0.05
done
echo "shown: $shown"
[ "$shown" = "net.pairwisecalc.Calculator Calculator 380 550" ] || fail "app_id, title and default size: '$shown'"
swaymsg '[app_id="net.pairwisecalc.Calculator"] resize set 100 100' >/dev/null
# The compositor's size first, then the window's answer to it: the last one within 3 s.
for _ in $(seq 30); do
  sleep 0.1
  smallest=$(window)
  [ "$smallest" = "net.pairwisecalc.Calculator Calculator 350 400" ] && break
done
echo "after resize set 100 100: $smallest"
[ "$smallest" = "net.pairwisecalc.Calculator Calculator 350 400" ] || fail "the minimum size: '$smallest'"
# wtype's new keyboard may lose keys sent before the window has its keymap: it waits first.
wtype -s 300 -d 20 1 2 '*' 3 + -M ctrl -k c -m ctrl
sleep 0.5
copied=$(timeout 3 wl-paste -n)
echo "copied: $copied"
[ "$copied" = "36+" ] || fail "12*3+ then Ctrl+C gave '$copied'"
kill "$pid"
wait "$pid"
[ "$status" = 0 ] && echo "ok"
exit "$status"
