#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program, under an X server, with standard output closed, a broken pipe, or a full
# pipe that nobody reads, and with standard error closed: a failing key press (a 310-digit
# number, then "+") must not kill or freeze it. After it, "2 + 3 Return" must show what a
# calculator shows for "5", and a close request must end it with status 0.
#   stdout_faults_test.sh CALCULATOR XDRIVE      (run under tests/support/with_xvfb.sh)
set -u
calc=$1
xdrive=$2
source "$(dirname "$0")/../support/x11_drive.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
read -r -a failing <<< "$(printf '9 %.0s' $(seq 310)) KP_Add"
answer=(2 KP_Add 3 Return)
status=0
# Standard error is closed or thrown away here: a sanitizer's report goes to a file, shown
# with the status it caused.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$work/sanitizer"

# Waits up to 10 s for process $1 to end and sets `end` to its status, or to "running".
wait_for_end() {
  end=running
  for _ in $(seq 100); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1"
      end=$?
      return
    fi
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null
}

# Checks the calculator started as process $2 for case $1.
check() {
  local name=$1 pid=$2
  local shown
  wait_window Calculator && press Calculator "${failing[@]}" "${answer[@]}"
  shown=$("$xdrive" Calculator snap)
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name: the program died" >&2
    cat "$work"/sanitizer.* 2>/dev/null | grep -E "ERROR|SUMMARY|^    #[0-9]+ " | head -n 20 >&2
    status=1
    return
  fi
  if [ "$shown" != "$expected" ]; then
    echo "$name: after the failing key, '2 + 3 Return' does not show 5" >&2
    status=1
  fi
  "$xdrive" Calculator close
  wait_for_end "$pid"
  if [ "$end" != 0 ]; then
    echo "$name: after the close request: $end" >&2
    cat "$work"/sanitizer.* 2>/dev/null | grep -E "ERROR|SUMMARY|^    #[0-9]+ " | head -n 20 >&2
    status=1
  else
    echo "$name: alive, answered the keys, exit 0"
  fi
}

# What "5" looks like on a calculator with ordinary streams.
"$calc" >/dev/null 2>&1 &
ref=$!
wait_window Calculator && press Calculator 5
expected=$("$xdrive" Calculator snap)
press Calculator Escape
zero=$("$xdrive" Calculator snap close)
wait_for_end "$ref"
if [ -z "$expected" ] || [ "$expected" = "$zero" ]; then
  echo "the reference calculator shows nothing to compare with" >&2
  exit 1
fi

"$calc" >&- 2>/dev/null &
check "stdout closed" $!

mkfifo "$work/broken"
exec 3<>"$work/broken"
"$calc" >"$work/broken" 2>/dev/null 3>&- &
pid=$!
exec 3>&-  # the program now holds the only end: a pipe without a reader
check "stdout a broken pipe" "$pid"

mkfifo "$work/full"
exec 4<>"$work/full"
dd if=/dev/zero of="$work/full" bs=4096 count=1024 oflag=nonblock 2>/dev/null  # fills it, then EAGAIN
"$calc" >"$work/full" 2>/dev/null 4>&- &
check "stdout a full pipe that nobody reads" $!
exec 4>&-

env -u XDG_RUNTIME_DIR "$calc" >/dev/null 2>&- &
check "stderr closed, XDG_RUNTIME_DIR unset" $!

exit "$status"
