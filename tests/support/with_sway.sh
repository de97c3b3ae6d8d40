#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND... under a Wayland compositor of its own: sway on its headless backend, with
# one output of SIZE at SCALE, every window floating at its own size. The command
# gets WAYLAND_DISPLAY (the socket's full path) and SWAYSOCK (for swaymsg); its status is the
# script's. Sway refuses to run as root: as root it runs as the user nobody.
#   with_sway.sh SIZE SCALE COMMAND...      SIZE as 1280x1024
set -u
size=$1
scale=$2
shift 2
work=$(mktemp -d)
chmod 755 "$work"
mkdir -m 700 "$work/sway" "$work/client"
cat > "$work/config" <<CONFIG
output HEADLESS-1 resolution $size position 0 0 scale $scale
for_window [app_id=".*"] floating enable
default_border none
seat * hide_cursor 100000
CONFIG
as_user=()
if [ "$(id -u)" = 0 ]; then
  chown nobody "$work/sway"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
env -i PATH="$PATH" HOME="$work/sway" XDG_RUNTIME_DIR="$work/sway" WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_XWAYLAND= \
  "${as_user[@]}" sway -c "$work/config" >"$work/log" 2>&1 &
server=$!
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap 'stop; exit 143' TERM INT HUP
socket=
for _ in $(seq 200); do
  socket=$(find "$work/sway" -maxdepth 1 -name 'wayland-*' -type s | head -1)
  ipc=$(find "$work/sway" -maxdepth 1 -name 'sway-ipc.*' -type s | head -1)
  [ -n "$socket" ] && [ -n "$ipc" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$socket" ] || [ -z "$ipc" ]; then
  cat "$work/log" >&2
  echo "with_sway: sway did not start" >&2
  stop
  exit 1
fi
WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc XDG_RUNTIME_DIR=$work/client "$@"
status=$?
stop
exit "$status"
