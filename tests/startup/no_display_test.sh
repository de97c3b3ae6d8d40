#!/usr/bin/env bash
# Started without a display, the calculator writes one line to standard error and exits with 1.
set -u
program=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
for display in "" ":97"; do
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" >/dev/null 2>"$err"
  status=$?
  lines=$(wc -l < "$err")
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q '^calculator: cannot open a display' "$err"; then
    echo "DISPLAY='$display': status $status, $lines lines on standard error:" >&2
    cat "$err" >&2
    exit 1
  fi
done
echo "no display: one line and status 1"
