#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's life is the process's: destroyed by another X client, the window takes the
# program with it (status 0, at once). Scale variables that would give an unusable window are
# named in one line each on standard error and the window starts at the normal scale; usable
# ones scale it as before.
#   window_life_test.sh CALCULATOR XDRIVE      (run under tests/support/with_xvfb.sh)
set -u
calc=$1
xdrive=$2
source "$(dirname "$0")/../support/x11_drive.sh"
test_workspace
status=0
fail() { echo "$*" >&2; status=1; }

# Starts the calculator with the environment settings $@, waits for its window; sets pid
# and size (WIDTHxHEIGHT).
start() {
  # An Xft.dpi=VALUE word is the X resource, set as xrdb sets it; the others are variables.
  local variables=() word
  xrdb -nocpp -remove
  for word in "$@"; do
    case $word in
      Xft.dpi=*) printf 'Xft.dpi: %s\n' "${word#Xft.dpi=}" | xrdb -nocpp -merge ;;
      *) variables+=("$word") ;;
    esac
  done
  env "${variables[@]}" "$calc" >/dev/null 2>"$work/stderr" &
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

# Another client kills the calculator's connection, through the help box's window (xkill, a
# window manager's force quit): the process ends at once. Qt 6.4 ends it with status 1 and its
# own line, as for any lost connection to the X server.
start QT_SCALE_FACTOR=1 && {
  window=$(xdotool search --onlyvisible --name '^Calculator$' | head -n 1)
  xdotool mousemove --window "$window" 14 36 click 1
  if box=$(timeout 5 xdotool search --sync --onlyvisible --name '^Help$' | head -n 1); then
    xkill -id "$box" >/dev/null
    code=0
    wait_with_limit || code=$?
    [ "$code" -ne 124 ] && echo "connection killed through the help box: ended with status $code" ||
      fail "connection killed through the help box: still running"
  else
    fail "\"?\" opened no help box"
    kill "$pid"
  fi
  pid=
}

# The scale settings: each row is the settings, the variables the calculator must remove
# (named in one line each on standard error), the window's size (on a 2048x1536 screen, which
# the window fits down to its minimum size) and, where given, the row whose window it must show
# pixel for pixel (a rounding policy or scaling turned off must not scale the fonts apart from
# the window), or "reference" for a row whose window others are compared with. Every row starts within 2 s, answers a ping and
# stays under 100 MiB resident (not measured in the sanitizer build, whose shadow memory alone
# is more). A client holds the server, which would otherwise reset, and forget its resources,
# whenever the last one leaves.
xprop -root -spy _CALC_NONE >/dev/null 2>&1 &
holder=$!
sanitized=false
ldd "$calc" | grep -q 'libasan' && sanitized=true
declare -A shown
while IFS='|' read -r settings removed expected_size like; do
  [ -n "$settings" ] || continue
  started=$(date +%s%N)
  # shellcheck disable=SC2086  # the settings are words of their own
  start $settings || continue
  took=$((($(date +%s%N) - started) / 1000000))
  [ "$took" -le 2000 ] || fail "$settings: the window took $took ms to show"
  [ "$size" = "$expected_size" ] || fail "$settings: the window is $size, not $expected_size"
  "$xdrive" Calculator ping >/dev/null || fail "$settings: no answer to _NET_WM_PING within 1 s"
  rss=$(awk '/^VmRSS:/{print int($2 / 1024)}' "/proc/$pid/status")
  $sanitized || [ "$rss" -lt 100 ] || fail "$settings: $rss MiB resident"
  if [ "$like" = reference ]; then
    shown[$settings]=$("$xdrive" Calculator whole)
  elif [ -n "$like" ]; then
    [ "$("$xdrive" Calculator whole)" = "${shown[$like]:-none}" ] || fail "$settings: the window is unlike that of $like"
  fi
  named=$(sed -n 's/^calculator: \(the X resource \)\{0,1\}\([A-Za-z_.]*\)=.* is not a usable .*/\2/p' \
          "$work/stderr" | tr '\n' ' ' | sed 's/ $//')
  [ "$named" = "$removed" ] && [ "$(wc -l < "$work/stderr")" -eq "$(wc -w <<< "$removed")" ] ||
    fail "$settings: removed '$named', not '$removed'; standard error was: $(cat "$work/stderr")"
  echo "$settings: $size in $took ms, $rss MiB; removed: ${removed:-nothing}"
  close_and_check "$settings"
done <<'ROWS'
QT_SCALE_FACTOR=0|QT_SCALE_FACTOR|380x550
QT_SCALE_FACTOR=-1|QT_SCALE_FACTOR|380x550
QT_SCALE_FACTOR=nan|QT_SCALE_FACTOR|380x550
QT_SCALE_FACTOR=inf|QT_SCALE_FACTOR|380x550
QT_SCALE_FACTOR=1e9|QT_SCALE_FACTOR|380x550
QT_SCALE_FACTOR=x|QT_SCALE_FACTOR|380x550
QT_SCALE_FACTOR=2x|QT_SCALE_FACTOR|380x550
QT_SCALE_FACTOR=8.5|QT_SCALE_FACTOR|380x550
QT_SCALE_FACTOR=0.5|QT_SCALE_FACTOR|380x550
QT_SCALE_FACTOR=0.75|QT_SCALE_FACTOR|380x550
QT_SCALE_FACTOR=1||380x550
QT_SCALE_FACTOR=1.5||570x825
QT_SCALE_FACTOR=8||2800x3200
QT_SCALE_FACTOR=8 QT_SCREEN_SCALE_FACTORS=8|QT_SCREEN_SCALE_FACTORS|2800x3200
QT_SCREEN_SCALE_FACTORS=100|QT_SCREEN_SCALE_FACTORS|380x550
QT_SCREEN_SCALE_FACTORS=2||760x1100
QT_FONT_DPI=100000|QT_FONT_DPI|380x550
QT_SCALE_FACTOR=0.75 QT_SCREEN_SCALE_FACTORS=x QT_FONT_DPI=0|QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI|380x550
Xft.dpi=144||570x825|reference
Xft.dpi=192||760x1100|reference
Xft.dpi=768||2800x3200
Xft.dpi=1536|Xft.dpi|380x550
Xft.dpi=5000|Xft.dpi|380x550
Xft.dpi=10000|Xft.dpi|380x550
Xft.dpi=1e9|Xft.dpi|380x550
Xft.dpi=768 QT_SCALE_FACTOR=8|Xft.dpi|2800x3200
Xft.dpi=1536 QT_FONT_DPI=144||570x825
Xft.dpi=1536 QT_FONT_DPI=0|QT_FONT_DPI Xft.dpi|380x550
Xft.dpi=144 QT_SCALE_FACTOR_ROUNDING_POLICY=Floor|QT_SCALE_FACTOR_ROUNDING_POLICY|570x825|Xft.dpi=144
Xft.dpi=144 QT_SCALE_FACTOR_ROUNDING_POLICY=Round|QT_SCALE_FACTOR_ROUNDING_POLICY|570x825|Xft.dpi=144
Xft.dpi=120||475x688|reference
Xft.dpi=168||665x963|reference
Xft.dpi=120 QT_SCALE_FACTOR_ROUNDING_POLICY=RoundPreferFloor|QT_SCALE_FACTOR_ROUNDING_POLICY|475x688|Xft.dpi=120
Xft.dpi=120 QT_SCALE_FACTOR_ROUNDING_POLICY=Round|QT_SCALE_FACTOR_ROUNDING_POLICY|475x688|Xft.dpi=120
Xft.dpi=168 QT_SCALE_FACTOR_ROUNDING_POLICY=Floor|QT_SCALE_FACTOR_ROUNDING_POLICY|665x963|Xft.dpi=168
Xft.dpi=168 QT_SCALE_FACTOR_ROUNDING_POLICY=RoundPreferFloor|QT_SCALE_FACTOR_ROUNDING_POLICY|665x963|Xft.dpi=168
Xft.dpi=168 QT_SCALE_FACTOR_ROUNDING_POLICY=Ceil|QT_SCALE_FACTOR_ROUNDING_POLICY|665x963|Xft.dpi=168
Xft.dpi=192 QT_ENABLE_HIGHDPI_SCALING=0|QT_ENABLE_HIGHDPI_SCALING|760x1100|Xft.dpi=192
Xft.dpi=144 QT_ENABLE_HIGHDPI_SCALING=0|QT_ENABLE_HIGHDPI_SCALING|570x825|Xft.dpi=144
QT_FONT_DPI=144 QT_SCALE_FACTOR_ROUNDING_POLICY=Floor|QT_SCALE_FACTOR_ROUNDING_POLICY|570x825|Xft.dpi=144
ROWS
kill "$holder" 2>/dev/null
exit $status
