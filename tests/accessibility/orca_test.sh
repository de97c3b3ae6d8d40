#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program read by the real screen reader: a private session bus with the AT-SPI bus,
# Orca writing what it speaks to its debug file, and orca_check.py pressing keys from another
# process and reading that file.
#   orca_test.sh CALCULATOR [CHECK [ARGUMENT...]]   (run under tests/support/with_xvfb.sh)
# CHECK is the Python script that drives the session (orca_check.py unless named); it is given
# the calculator, Orca's debug file, the calculator's standard error file and the ARGUMENTs.
# With CALC_ORCA_LATE=1 Orca is not started first: the check starts it (orca_line_buffered.py).
set -u
calc=$1
here=$(cd "$(dirname "$0")" && pwd)
check=${2:-$here/orca_check.py}
shift $(($# > 1 ? 2 : 1))
work=$(mktemp -d)
trap '[ -n "${CALC_KEEP_ORCA_DEBUG:-}" ] && cp "$work/orca.debug" "$CALC_KEEP_ORCA_DEBUG"; rm -rf "$work"' EXIT
# Orca keeps its settings in the home folder; a fresh one gives its defaults.
export HOME=$work XDG_RUNTIME_DIR=$work/run
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
# The checks import orca_common from the source tree, which must stay as it was checked out.
export PYTHONDONTWRITEBYTECODE=1
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Orca refuses to start while another Orca of this user runs anywhere on the machine.
for _ in $(seq 120); do
  pgrep -u "$(id -u)" -x orca >/dev/null || break
  sleep 1
done
if pgrep -u "$(id -u)" -x orca >/dev/null; then
  echo "FAIL another Orca of this user is still running after 120 s" >&2
  exit 1
fi

dbus-run-session -- bash -c '
  calc=$1 here=$2 work=$3 check=$4
  shift 4
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  sleep 0.5
  # With CALC_ORCA_LATE set the check starts Orca itself, after the calculator.
  orca=
  if [ -z "${CALC_ORCA_LATE:-}" ]; then
    /usr/bin/python3 "$here/orca_line_buffered.py" "$work/orca.debug" >/dev/null 2>&1 &
    orca=$!
  fi
  timeout 540 /usr/bin/python3 "$check" "$calc" "$work/orca.debug" "$work/calc.err" "$@"
  status=$?
  [ -n "$orca" ] || orca=$(pgrep -u "$(id -u)" -x orca | head -n 1)
  [ -n "$orca" ] || exit $status
  kill $orca 2>/dev/null
  for _ in $(seq 50); do kill -0 $orca 2>/dev/null || break; sleep 0.1; done
  kill -9 $orca 2>/dev/null
  exit $status' orca "$calc" "$here" "$work" "$check" "$@" 2>&1 | grep --line-buffered -v 'dbus-daemon\|SpiRegistry'
exit "${PIPESTATUS[0]}"
