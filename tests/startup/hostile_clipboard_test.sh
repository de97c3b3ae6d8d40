#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A paste never freezes the window, whatever the clipboard's owner does: for each misbehaving
# owner, after Ctrl+V the window answers _NET_WM_PING within 1 s, the paste types nothing, and
# then "2 + 3 Return" shows 5.
#   hostile_clipboard_test.sh CALCULATOR XDRIVE HOSTILE_OWNER      (run under tests/support/with_xvfb.sh)
set -u
calc=$1 xdrive=$2 owner=$3
source "$(dirname "$0")/../support/x11_drive.sh"
"$calc" >/dev/null 2>"${TMPDIR:-/tmp}/hostile-clipboard-stderr.$$" &
pid=$!
owner_pid=
trap 'kill $pid $owner_pid 2>/dev/null; rm -f "${TMPDIR:-/tmp}/hostile-clipboard-stderr.$$"' EXIT
wait_window Calculator || exit 1
status=0
for mode in silent late incr targets; do
  coproc OWNER { exec "$owner" "$mode"; }
  owner_pid=$OWNER_PID
  read -r ready <&"${OWNER[0]}"
  [ "$ready" = ready ] || { echo "$mode: the owner did not start" >&2; exit 1; }
  press Calculator Escape ctrl+v
  if ! answer=$("$xdrive" Calculator ping ping); then
    echo "$mode: the window froze after Ctrl+V" >&2
    status=1
  fi
  # Past the paste's deadline: then the display is still "0" and the keys act.
  sleep 2.5
  kill "$owner_pid" 2>/dev/null
  wait "$owner_pid" 2>/dev/null
  owner_pid=
  press Calculator ctrl+c
  shown=$(clipboard_text)
  press Calculator 2 KP_Add 3 Return ctrl+c
  result=$(clipboard_text)
  echo "$mode: ${answer//$'\n'/, }; then '$shown', then 2 + 3 = '$result'"
  [ "$shown" = 0 ] || { echo "$mode: the paste typed '$shown'" >&2; status=1; }
  [ "$result" = 5 ] || { echo "$mode: 2 + 3 = gave '$result'" >&2; status=1; }
done
lines=$(wc -l < "${TMPDIR:-/tmp}/hostile-clipboard-stderr.$$")
[ "$lines" -le 5 ] || { echo "the owners made the calculator write $lines lines on standard error" >&2; status=1; }
exit $status
