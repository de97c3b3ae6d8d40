#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Generated: a random key sequence, from a printed seed, in which the help box and the
# display's menu are opened and, at random moments, destroyed or unmapped by another client
# (or closed by Escape, as a person would). After each, the window answers a ping within 1 s,
# a new box or menu opens, and the display's whole text (copied with Ctrl+C) is what the keys
# that acted give in the replay harness; keys typed while a box or menu is open do not act. Then
# the main window is unmapped and mapped again by another client, and it still takes keys. At
# the end the main window is destroyed or asked to close, and the process ends with status 0.
#   windows_gone_test.sh CALCULATOR REPLAY XDRIVE [STEPS [SEED]]   (under tests/support/with_xvfb.sh)
set -u
calc=$1 replay=$2 xdrive=$3
steps=${4:-60}
seed=${5:-20261221}
echo "seed $seed, $steps steps (windows_gone_test.sh ... $steps $seed replays them)"
RANDOM=$seed
source "$(dirname "$0")/../support/x11_drive.sh"
test_workspace
status=0
fail() { echo "FAIL at seed $seed, step $step: $*"; status=1; }

"$calc" >/dev/null 2>"$work/stderr" &
pid=$!
wait_window Calculator || { echo "no window"; exit 1; }
main=$(xdotool search --onlyvisible --name '^Calculator$' | head -n 1)

keys=(0 1 2 3 4 5 6 7 8 9 period plus minus asterisk slash Return BackSpace)
acting=()            # the keys that acted, as the harness takes them
checks=()            # "count of acting keys<TAB>copied text" after each box or menu went
open=none            # none, help or menu
# The window of the open box or menu: the shown window of the process that is not the main one.
other_window() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$main" | head -n 1; }
wait_gone() {
  for _ in $(seq 40); do [ -z "$(other_window)" ] && return 0; sleep 0.05; done
  return 1
}
copy_display() { press Calculator ctrl+c; clipboard_text; }

step=0
while [ "$step" -lt "$steps" ]; do
  step=$((step + 1))
  r=$((RANDOM % 100))
  if [ "$open" = none ]; then
    if [ "$r" -lt 60 ]; then
      key=${keys[$((RANDOM % ${#keys[@]}))]}
      press Calculator "$key" >/dev/null
      acting+=("<$key>")
    elif [ "$r" -lt 80 ]; then
      xdotool mousemove --window "$main" 14 36 click 1
      timeout 5 xdotool search --sync --onlyvisible --name '^Help$' >/dev/null || fail "\"?\" opened no help box"
      open=help
    else
      press Calculator shift+F10 >/dev/null
      for _ in $(seq 40); do [ -n "$(other_window)" ] && break; sleep 0.05; done
      [ -n "$(other_window)" ] || fail "Shift+F10 opened no menu"
      open=menu
    fi
    continue
  fi
  window=$(other_window)
  if [ "$r" -lt 35 ]; then
    # To whatever has the focus or the grab: the box or the menu, never the calculator.
    timeout 10 xdotool key "$((RANDOM % 10))"
    continue
  elif [ "$r" -lt 65 ]; then
    how=destroyed
    xdotool windowclose "$window"
  elif [ "$r" -lt 90 ]; then
    how=unmapped
    xdotool windowunmap "$window"
  else
    how="closed by Escape"
    timeout 10 xdotool key Escape
  fi
  wait_gone || fail "the $open $how is still shown"
  "$xdrive" Calculator ping >/dev/null || fail "no answer to _NET_WM_PING within 1 s after the $open was $how"
  checks+=("${#acting[@]}	$(copy_display)	the $open $how at step $step")
  open=none
done
[ "$open" = none ] || { xdotool windowclose "$(other_window)"; wait_gone; }

# The model: the display after each count of acting keys.
printf '%s\n' "${acting[@]}" | "$replay" --whole | grep -v '^Error during click handling' >"$work/model"
for check in "${checks[@]}"; do
  IFS='	' read -r count copied what <<<"$check"
  expected=0
  [ "$count" -gt 0 ] && expected=$(sed -n "${count}p" "$work/model")
  [ "$copied" = "$expected" ] || { step=$what; fail "the display is '$copied', the keys that acted give '$expected'"; }
done
echo "${#acting[@]} acting keys, ${#checks[@]} boxes and menus gone; display $(copy_display)"

# The main window unmapped and mapped again by another client: the calculator runs on and takes keys.
step=end
xdotool windowunmap "$main"
sleep 0.3
xdotool windowmap --sync "$main"
"$xdrive" Calculator ping >/dev/null || fail "no answer to a ping after the main window was unmapped and mapped again"
press Calculator Escape 4 2
shown=$(copy_display)
[ "$shown" = 42 ] || fail "after the main window was unmapped and mapped again, Escape 4 2 shows '$shown'"

if [ $((RANDOM % 2)) -eq 0 ]; then
  ending="the main window destroyed"
  xdotool windowclose "$main"
else
  ending="a close request"
  "$xdrive" Calculator close
fi
code=124
for _ in $(seq 60); do
  kill -0 "$pid" 2>/dev/null || { wait "$pid"; code=$?; break; }
  sleep 0.05
done
[ "$code" -eq 0 ] && echo "$ending: ended with status 0" || fail "$ending: status $code (124: still running)"
[ "$code" -eq 124 ] || pid=
grep -v '^QStandardPaths' "$work/stderr" && fail "standard error was not empty"
exit $status
