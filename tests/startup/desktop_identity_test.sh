#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window, under an X server, carries an icon of its own (_NET_WM_ICON) and a
# WM_CLASS that matches its desktop entry's StartupWMClass, so that docks and task switchers
# show its icon and tie it to its launcher.
#   desktop_identity_test.sh CALCULATOR DESKTOP_FILE      (run under tests/support/with_xvfb.sh)
set -u
calc=$1
desktop=$2
source "$(dirname "$0")/../support/x11_drive.sh"
"$calc" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
wait_window Calculator || exit 1
window=$(xwininfo -name Calculator | awk '/Window id/{print $4}')
wm_class=$(xprop -id "$window" WM_CLASS)
# The icon is set just after the first paint: wait for it a little.
for _ in $(seq 50); do
  icon=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  grep -q 'Icon (' <<< "$icon" && break
  sleep 0.1
done
expected=$(sed -n 's/^StartupWMClass=//p' "$desktop")
status=0
echo "$wm_class"
echo "$icon"
if [ -z "$expected" ] || ! grep -qF "\"$expected\"" <<< "${wm_class##*, }"; then
  echo "WM_CLASS does not end with the desktop entry's StartupWMClass '$expected'" >&2
  status=1
fi
# Qt's X11 platform leaves out sizes above 128 pixels, which would make the property huge.
for size in 16 24 32 48 64 128; do
  if ! grep -qF "Icon ($size x $size)" <<< "$icon"; then
    echo "the window's _NET_WM_ICON has no $size-pixel icon" >&2
    status=1
  fi
done
exit $status
