#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window on small screens (800x480, a common small panel; 640x480; 320x240, smaller than
# its minimum size), each without a window manager and under matchbox's, on an X server of its
# own.
#   small_screens_test.sh TEST_BINARY
set -u
binary=$1
support=$(cd "$(dirname "$0")/../support" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for screen in 800x480 640x480 320x240; do
  for manager in none matchbox; do
    echo "== $screen, window manager: $manager"
    if [ "$manager" = none ]; then
      command=("$binary" --gtest_filter=SmallScreens.*)
    else
      command=(bash -c 'matchbox-window-manager -use_titlebar yes >/dev/null 2>&1 & sleep 0.5
                        CALC_WINDOW_MANAGER=matchbox "$0" --gtest_filter=SmallScreens.*; s=$?; kill $!; exit $s' "$binary")
    fi
    if ! "$support/with_xvfb.sh" "${screen}x24" "${command[@]}" > "$work/log" 2>&1; then
      bash "$support/why_failed.sh" "$work/log"
      status=1
    fi
  done
done
exit "$status"
