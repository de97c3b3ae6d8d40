#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A burst of key presses with the accessibility bus running: the keys go through the key
# forwarder, which offers them to the screen reader's side of the bus. Throughout the burst
# the window answers every _NET_WM_PING within 1 s; its resident memory stays within 50 MiB of
# where it started, and within 5 MiB of it once the burst is over; the display's whole text
# (copied with Ctrl+C after the burst) is what the same keys give in the replay harness.
#   key_burst_test.sh CALCULATOR REPLAY XDRIVE XBURST [COUNT [SEED [RATE]]]   (under tests/support/with_xvfb.sh)
set -u
calc=$1 replay=$2 xdrive=$3 xburst=$4
count=${5:-100000}
seed=${6:-20261221}
rate=${7:-20000}
echo "seed $seed, $count keys at $rate a second (key_burst_test.sh ... $count $seed $rate replays them)"
source "$(dirname "$0")/../support/x11_drive.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export work calc replay xdrive xburst count seed rate
dbus-run-session -- bash -c '
  source "$0"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$calc" >/dev/null 2>"$work/stderr" &
  pid=$!
  status=0
  fail() { echo "FAIL at seed $seed: $*"; status=1; }
  rss() { awk "/^VmRSS:/{print int(\$2 / 1024)}" "/proc/$pid/status"; }
  wait_window Calculator || { echo "no window"; kill $pid; exit 1; }
  timeout 10 xdotool search --onlyvisible --name "^Calculator\$" windowfocus --sync >/dev/null
  sleep 1  # the bridge registered, the first refresh done
  before=$(rss)
  # The pings and the memory, sampled until the burst and its aftermath are over.
  touch "$work/running"
  (while [ -e "$work/running" ]; do
     "$xdrive" Calculator ping >>"$work/pings" 2>&1 || echo "late" >>"$work/pings"
     sleep 0.05
   done) &
  pinger=$!
  (while [ -e "$work/running" ]; do rss >>"$work/rss"; sleep 0.05; done) &
  sampler=$!
  # The model runs while the keys are pressed.
  ("$xburst" --list "$count" "$seed" | "$replay" --whole | grep -v "^Error during click handling" |
     tail -n 1 >"$work/expected") &
  model=$!
  started=$(date +%s%N)
  "$xburst" "$count" "$seed" "$rate" >"$work/keys" || fail "xburst failed"
  sent=$((($(date +%s%N) - started) / 1000000))
  # Everything before the copy has acted once the copy has: it is typed after them.
  timeout 10 xdotool key ctrl+c
  copied= last= same=0
  # Done when the copied text has stayed the same for 1 s.
  for _ in $(seq 600); do
    copied=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)
    [ -n "$copied" ] && [ "$copied" = "$last" ] && same=$((same + 1)) || same=0
    last=$copied
    [ "$same" -ge 10 ] && break
    sleep 0.1
  done
  done_ms=$((($(date +%s%N) - started) / 1000000 - 1000))
  wait $model
  expected=$(cat "$work/expected")
  sleep 2
  after=$(rss)
  rm -f "$work/running"
  wait $pinger $sampler
  peak=$(sort -n "$work/rss" | tail -n 1)
  worst=$(sed -n "s/^ping answered in \([0-9]*\) ms$/\1/p" "$work/pings" | sort -n | tail -n 1)
  pings=$(grep -c "^ping answered" "$work/pings")
  echo "sent in $sent ms, copied after $done_ms ms; $pings pings, worst ${worst:-none} ms; resident $before MiB before, $peak at most, $after after"
  [ "$copied" = "$expected" ] || fail "the display is ${copied:0:80}, the model gives ${expected:0:80}"
  ! grep -q "^late" "$work/pings" || fail "$(grep -c "^late" "$work/pings") pings unanswered within 1 s"
  [ "$pings" -gt 0 ] || fail "no ping answered"
  if ldd "$calc" | grep -q libasan; then
    echo "memory not bounded in the sanitizer build, which keeps freed memory in quarantine"
  else
    [ "$((peak - before))" -le 50 ] || fail "resident memory grew by $((peak - before)) MiB during the burst"
    [ "$((after - before))" -le 5 ] || fail "resident memory is $((after - before)) MiB above the start after the burst"
  fi
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  if grep -q "runtime error\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer" "$work/stderr"; then
    cat "$work/stderr"
    status=1
  fi
  exit $status' "$(dirname "$0")/../support/x11_drive.sh" 2>&1 | grep -v 'dbus-daemon\|SpiRegistry'
exit "${PIPESTATUS[0]}"
