#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a private session bus with the AT-SPI bus, under an X server, sent
# generated calls by atspi_fuzz.py from another process.
#   atspi_fuzz_test.sh CALCULATOR REPLAY XDRIVE [STEPS [SEED]]      (run under tests/support/with_xvfb.sh)
set -u
export HERE=$(dirname "$0")
TMPDIR_FUZZ=$(mktemp -d)
export TMPDIR_FUZZ
trap 'rm -rf "$TMPDIR_FUZZ"' EXIT
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  # Accessibility on, as when a screen reader runs.
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" >/dev/null 2>"$TMPDIR_FUZZ/stderr" &
  pid=$!
  shift
  timeout 600 /usr/bin/python3 "$HERE/atspi_fuzz.py" "$pid" "$@"
  status=$?
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  # A sanitizer report is a failure too.
  if grep -q "runtime error\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer" "$TMPDIR_FUZZ/stderr"; then
    cat "$TMPDIR_FUZZ/stderr"
    status=1
  fi
  exit $status' atspi_fuzz "$@" 2>&1 | grep -v 'dbus-daemon\|SpiRegistry'
status=${PIPESTATUS[0]}
exit "$status"
