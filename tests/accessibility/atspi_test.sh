#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a private session bus with the AT-SPI bus, under an X server, read by
# atspi_check.py and, on the same program, atspi_read_only.py, atspi_late_answer.py and
# atspi_text_boxes.py from other processes.
#   atspi_test.sh CALCULATOR XDRIVE      (run under tests/support/with_xvfb.sh)
set -u
calc=$1 xdrive=$2
here=$(dirname "$0")
exec dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  # Accessibility on, as when a screen reader runs.
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" >/dev/null 2>&1 &
  pid=$!
  timeout 120 /usr/bin/python3 "$2/atspi_check.py"
  status=$?
  timeout 120 /usr/bin/python3 "$2/atspi_read_only.py" || status=1
  timeout 60 /usr/bin/python3 "$2/atspi_late_answer.py" || status=1
  timeout 60 /usr/bin/python3 "$2/atspi_text_boxes.py" "$3" || status=1
  kill $pid 2>/dev/null
  exit $status' atspi "$calc" "$here" "$xdrive" 2>&1 | grep -v 'dbus-daemon\|SpiRegistry'
exit "${PIPESTATUS[0]}"
