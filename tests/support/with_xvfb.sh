#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND... with an X server of its own: Xvfb picks a free display number itself and
# tells it (-displayfd), so that tests started together, or beside other X servers, never
# race for one. The server ends with the command; the command's status is the script's.
#   with_xvfb.sh SCREEN COMMAND...      SCREEN as Xvfb's -screen 0 takes it: 2048x1536x24
set -u
screen=$1
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap 'stop; exit 143' TERM INT HUP
for _ in $(seq 300); do
  [ -n "$(tr -dc 0-9 < "$dir/display")" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
display=$(tr -dc 0-9 < "$dir/display")
if [ -z "$display" ]; then
  cat "$dir/log" >&2
  echo "with_xvfb: Xvfb did not start" >&2
  stop
  exit 1
fi
DISPLAY=:$display "$@"
status=$?
stop
exit $status
