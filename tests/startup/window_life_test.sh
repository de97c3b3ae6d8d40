#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's life is the process's: destroyed by another X client, the window takes the
# program with it (status 0, at once). An unusable QT_SCALE_FACTOR is named in one line on
# standard error and the window starts at the normal scale; a usable one scales it as before.
#   window_life_test.sh CALCULATOR      (run under tests/support/with_xvfb.sh)
set -u
calc=$1
source "$(dirname "$0")/../support/x11_drive.sh"
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
# A runtime folder of its own, so that Qt has nothing to say about a missing one.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
status=0
fail() { echo "$*" >&2; status=1; }

# Starts the calculator with the environment settings $@, waits for its window; sets pid
# and size (WIDTHxHEIGHT).
start() {
  env "$@" "$calc" >/dev/null 2>"$work/stderr" &
  pid=$!
  size=
  wait_window Calculator || { fail "$*: no window"; return 1; }
  size=$(xwininfo -id "$(xdotool search --onlyvisible --name '^Calculator$' | head -n 1)" |
         awk '/^  Width:/{w=$2} /^  Height:/{h=$2} END{print w "x" h}')
}
# Ends the program with a close request as a window manager sends it, and checks status 0.
close_and_check() {
  xdotool search --onlyvisible --name '^Calculator$' windowclose >/dev/null 2>&1
  local code=0
  wait_with_limit || code=$?
  [ "$code" -eq 0 ] || fail "$1: status $code"
  pid=
}
# Waits up to 3 s for the program to end; its status, or 124 if it still runs.
wait_with_limit() {
  for _ in $(seq 60); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; return $?; }
    sleep 0.05
  done
  kill "$pid"
  wait "$pid" 2>/dev/null
  return 124
}

# Another client destroys the window (xdotool's windowclose is XDestroyWindow).
start QT_SCALE_FACTOR=1 && {
  window=$(xdotool search --onlyvisible --name '^Calculator$' | head -n 1)
  xdotool windowclose "$window"
  code=0
  wait_with_limit || code=$?
  [ "$code" -eq 0 ] && echo "destroyed by another client: ended with status 0" ||
    fail "destroyed by another client: status $code (124: still running)"
  [ ! -s "$work/stderr" ] || fail "destroyed by another client: standard error was: $(cat "$work/stderr")"
  pid=
}

for factor in 0 -1 nan inf 1e9 x; do
  start QT_SCALE_FACTOR="$factor" || continue
  lines=$(wc -l < "$work/stderr")
  line=$(head -n 1 "$work/stderr")
  expected="calculator: QT_SCALE_FACTOR=$factor is not a usable scale factor (0.5 to 8); starting at the normal scale"
  [ "$line" = "$expected" ] && [ "$lines" -eq 1 ] || fail "QT_SCALE_FACTOR=$factor: standard error was: $(cat "$work/stderr")"
  [ "$size" = 380x550 ] || fail "QT_SCALE_FACTOR=$factor: the window is $size, not 380x550"
  echo "QT_SCALE_FACTOR=$factor: $size; $line"
  close_and_check "QT_SCALE_FACTOR=$factor"
done
for case in 0.5:190x275 1.5:570x825; do
  factor=${case%%:*}
  start QT_SCALE_FACTOR="$factor" || continue
  [ "$size" = "${case#*:}" ] || fail "QT_SCALE_FACTOR=$factor: the window is $size, not ${case#*:}"
  [ ! -s "$work/stderr" ] || fail "QT_SCALE_FACTOR=$factor: standard error was: $(cat "$work/stderr")"
  echo "QT_SCALE_FACTOR=$factor: $size"
  close_and_check "QT_SCALE_FACTOR=$factor"
done
exit $status
