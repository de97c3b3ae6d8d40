#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A burst of key presses with the accessibility bus running: the keys go through the key
# forwarder, which offers them to the screen reader's side of the bus. Throughout the burst
# the window answers every _NET_WM_PING within 1 s; its resident memory stays within 50 MiB of
# where it started, and within 5 MiB of it once the burst is over; the display's whole text
# (copied with Ctrl+C after the burst) is what the same keys give in the replay harness. With
# CALC_BURST_LISTENER=1 a screen reader's keystroke listener runs, and the first 20 keys after
# the burst must be answered about as fast as 20 before it, heard by the listener, and held for
# it: a key it consumes does not act.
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
  # With CALC_BURST_LISTENER=1, a screen reader'"'"'s keystroke listener hears every key, and 20
  # keys are timed before the burst and after it.
  if [ "${CALC_BURST_LISTENER:-0}" = 1 ]; then
    /usr/bin/python3 "$(dirname "$0")/../accessibility/keystroke_listener.py" >"$work/listener" 2>&1 &
    listener=$!
    for _ in $(seq 50); do grep -q listening "$work/listener" && break; sleep 0.1; done
    /usr/bin/python3 "$(dirname "$0")/../accessibility/key_latency.py" 20 before | tee "$work/latency-before"
  fi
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
  if [ "${CALC_BURST_LISTENER:-0}" = 1 ]; then
    /usr/bin/python3 "$(dirname "$0")/../accessibility/key_latency.py" 20 after | tee "$work/latency-after"
    b=$(sed -n "s/.*median \([0-9]*\), slowest \([0-9]*\)$/\1 \2/p" "$work/latency-before")
    a=$(sed -n "s/.*median \([0-9]*\), slowest \([0-9]*\)$/\1 \2/p" "$work/latency-after")
    read -r bm bs <<<"$b"
    read -r am as <<<"$a"
    # As quick as before: the median within twice the one before (and 20 ms), no key past 250 ms.
    [ -n "$am" ] && [ "$am" -le $((2 * ${bm:-0} + 20)) ] && [ "$as" -le 250 ] ||
      fail "keys after the burst take ${a:-?} ms (median, slowest), before it ${b:-?}"
    # Offered to the screen reader again once it has caught up: it heard the 20 keys, in order.
    heard=$(grep -x "[0-9]" "$work/listener" | tail -n 20 | tr -d "\n")
    [ "$heard" = 12345678912345678912 ] || fail "the listener heard ${heard:-nothing} of the keys after the burst"
    # And it may consume a key again: KP_Divide, which it takes, leaves the display as it was.
    timeout 10 xdotool key KP_Divide
    sleep 0.5
    timeout 10 xdotool key ctrl+c
    sleep 0.3
    shown=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)
    [ "$shown" = 12345678912345678912 ] || fail "after a key the listener consumed, the display shows ${shown:-nothing}"
    kill $listener 2>/dev/null
  fi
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
