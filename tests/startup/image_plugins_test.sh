#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The running window loads no image plugin (Qt's imageformats/) and no SVG library, at
# start-up or after its help box has been shown, with Qt's own platform theme and with the
# GTK 3 one: its icon is decoded by Qt's built-in PNG reader.
#   image_plugins_test.sh CALCULATOR      (run under tests/support/with_xvfb.sh)
set -u
calc=$1
source "$(dirname "$0")/../support/x11_drive.sh"
status=0
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null' EXIT
loaded() { grep -oE '[^ ]*(imageformats/|libQt6Svg)[^ ]*' "/proc/$pid/maps" | sort -u; }
for theme in default gtk3; do
  if [ "$theme" = default ]; then env -u QT_QPA_PLATFORMTHEME "$calc" >/dev/null 2>&1 &
  else QT_QPA_PLATFORMTHEME=gtk3 "$calc" >/dev/null 2>&1 &
  fi
  pid=$!
  wait_window Calculator || { echo "$theme theme: no window" >&2; exit 1; }
  window=$(xdotool search --onlyvisible --name '^Calculator$' | head -n 1)
  # The icon is decoded just after the first paint.
  for _ in $(seq 50); do
    xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (' && break
    sleep 0.1
  done
  if [ "$theme" = gtk3 ] && ! grep -q 'platformthemes/libqgtk3' "/proc/$pid/maps"; then
    echo "the GTK 3 platform theme is not loaded: the row proves nothing" >&2
    exit 1
  fi
  at_start=$(loaded)
  # "?" is the 25th key in the focus order.
  press Calculator $(printf 'Tab %.0s' $(seq 25)) space
  if ! timeout 10 xdotool search --sync --name '^Help$' >/dev/null; then
    echo "$theme theme: no help box" >&2
    status=1
  fi
  press Help Escape
  after_help=$(loaded)
  echo "$theme theme: at start-up [${at_start}], after the help box [${after_help}]"
  if [ -n "$at_start$after_help" ]; then
    echo "$theme theme: image plugins or the SVG library are loaded" >&2
    status=1
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=
done
exit $status
