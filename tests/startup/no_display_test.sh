#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Started without a display, or with a platform plugin that is not installed, the calculator
# writes one line to standard error that names the cause and what to do, and exits with 1.
# The test machine has xvfb-run and xauth; one row runs with a PATH that has neither.
set -u
program=$1
work=$(mktemp -d)
err=$work/stderr
trap 'rm -rf "$work"' EXIT
status=0
expect_one_line() {  # DESCRIPTION EXPECTED-START COMMAND...
  local what=$1 start=$2
  shift 2
  "$@" >/dev/null 2>"$err"
  local code=$? lines
  lines=$(wc -l < "$err")
  if [ "$code" -ne 1 ] || [ "$lines" -ne 1 ] || [ "$(head -c ${#start} "$err")" != "$start" ]; then
    echo "$what: status $code, $lines lines on standard error:" >&2
    cat "$err" >&2
    status=1
  else
    echo "$what: $(cat "$err")"
  fi
}
for display in "" ":97"; do
  expect_one_line "DISPLAY='$display'" "calculator: cannot open a display" \
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program"
done
# The line names the display that was tried and the program's own path.
expect_one_line "-display :79 with DISPLAY=:85" \
  "calculator: cannot open a display (-display :79); run it in a desktop session, or under a virtual X server: xvfb-run -a $program" \
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:85 "$program" -display :79
mkdir "$work/bin" && ln -s "$(realpath "$program")" "$work/bin/calculator"
expect_one_line "found on the PATH" \
  "calculator: cannot open a display (DISPLAY=:97); run it in a desktop session, or under a virtual X server: xvfb-run -a calculator" \
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97 PATH="$work/bin:$PATH" calculator
# Where xvfb-run or xauth is missing, the line says how to install them.
expect_one_line "no xvfb-run on the PATH" \
  "calculator: cannot open a display (DISPLAY=:97); run it in a desktop session, or under a virtual X server: sudo apt install xvfb xauth, then xvfb-run -a calculator" \
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97 PATH="$work/bin" calculator
# xvfb-run without xauth cannot start a server either: the line says how to install both.
mkdir "$work/no-xauth" && ln -s "$(realpath "$program")" "$work/no-xauth/calculator" &&
  ln -s "$(command -v xvfb-run)" "$work/no-xauth/xvfb-run"
expect_one_line "xvfb-run on the PATH, xauth not" \
  "calculator: cannot open a display (DISPLAY=:97); run it in a desktop session, or under a virtual X server: sudo apt install xvfb xauth, then xvfb-run -a calculator" \
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97 PATH="$work/no-xauth" calculator
expect_one_line "a missing platform plugin" \
  'calculator: cannot load the Qt platform plugin "nosuchplatform": it is not installed' \
  env QT_QPA_PLATFORM=nosuchplatform DISPLAY=:97 "$program"
exit $status
