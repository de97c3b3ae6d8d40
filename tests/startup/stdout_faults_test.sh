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

# Streams that take a few lines, then wait: the window must answer at once meanwhile, and once
# the stream is read, every line is there whole, the loss said in one line where lines had to
# be left out. Failing presses, each a line on standard output: "1 7 1 x!" (171! is no float),
# x! pressed with Space once Tab has taken the focus to it (the 19th key).
read -r -a lines <<< "$(printf 'Tab %.0s' $(seq 19)) $(printf '1 7 1 space %.0s' $(seq 400))"
# Answers a ping at once, 10 times while the keys go in and after; sets `late`.
pings() {
  late=0
  for _ in $(seq 10); do
    "$xdrive" Calculator ping >/dev/null || late=$((late + 1))
    sleep 0.2
  done
}
# Types the failing presses into the window once it shows, pinging it meanwhile.
type_and_ping() {  # CASE
  wait_window Calculator
  press Calculator "${lines[@]}" &
  local typing=$!
  pings
  wait "$typing"
  [ "$late" = 0 ] || { echo "$1: $late of 10 pings unanswered" >&2; status=1; }
}
# Standard output a terminal, and a socket, whose reader is stopped. The 400 lines (30 KB) fit
# in what is kept: all are read afterwards, whole, with no loss. Meanwhile, the calculator
# waits for room without spinning: at most a fifth of a second's CPU in a second.
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # user and system time, in 1/100 s
for kind in terminal socket; do
  coproc reader { exec /usr/bin/python3 "$(dirname "$0")/unread_stream.py" "$kind" "$work/$kind" "$calc"; }
  read -r pid <&"${reader[0]}"
  type_and_ping "stdout a $kind nobody reads"
  spent=$(cpu "$pid")
  sleep 1
  spent=$(($(cpu "$pid") - spent))
  kill -USR1 "$reader_PID"
  sleep 0.5
  "$xdrive" Calculator close >/dev/null
  wait "$reader_PID" 2>/dev/null
  whole=$(grep -c "^Error during click handling for 'x!': integer too large to convert to float$" "$work/$kind")
  other=$(grep -vc "^Error during click handling for 'x!'" "$work/$kind")
  echo "stdout a $kind nobody reads: $whole whole lines, $other other, pings unanswered: $late, CPU $spent/100 s in 1 s"
  [ "$whole" = 400 ] && [ "$other" = 0 ] || { echo "  not the 400 lines whole, and nothing else" >&2; status=1; }
  [ "$spent" -le 20 ] || { echo "  it spins while the $kind takes nothing" >&2; status=1; }
done

# Standard error a full pipe that nobody reads, and Qt's own messages on it: with
# QT_LOGGING_RULES, a debug line for every X event, thousands for the keys above.
mkfifo "$work/errors"
exec 5<>"$work/errors"
dd if=/dev/zero of="$work/errors" bs=4096 count=1024 oflag=nonblock 2>/dev/null  # fills it
QT_LOGGING_RULES='qt.qpa.events*=true' "$calc" >/dev/null 2>"$work/errors" 5>&- &
pid=$!
type_and_ping "stderr a full pipe, Qt's messages on it"
# Read at last: what was kept comes, then the loss in a line of its own, then new lines.
timeout 4 cat "$work/errors" > "$work/errors.read" &
drain=$!
sleep 1
press Calculator 5
sleep 1
"$xdrive" Calculator close >/dev/null
wait_for_end "$pid"
wait "$drain" 2>/dev/null
exec 5>&-
loss=$(tr -d '\0' < "$work/errors.read" | grep -c '^calculator: [0-9]* lines of output could not be written in time and were left out$')
qt=$(tr -d '\0' < "$work/errors.read" | grep -c '^qt\.qpa\.events[a-z.]*: ')
broken=$(tr -d '\0' < "$work/errors.read" | grep -vc '^qt\.qpa\.events[a-z.]*: \|^calculator: \|^QStandardPaths: \|^$')
echo "stderr a full pipe, Qt's messages on it: $qt of Qt's lines read, $loss loss lines, $broken broken, pings unanswered: $late"
[ "$loss" = 1 ] && [ "$qt" -gt 0 ] && [ "$broken" = 0 ] && [ "$end" = 0 ] ||
  { echo "  not one loss line, Qt's lines whole, and exit 0 (status $end)" >&2; status=1; }

exit "$status"
