#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/screenshot.png: the real window under Xvfb, after typing a short calculation.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --screenshot
cmake --preset default >/dev/null && cmake --build --preset default --target calculator >/dev/null
out=${1:-docs/screenshot.png}
xvfb-run -a -s "-screen 0 400x570x24" bash -c '
  set -e
  ./build/default/calculator & pid=$!
  for _ in $(seq 50); do xwininfo -root -tree | grep -q "\"Calculator\"" && break; sleep 0.1; done
  sleep 0.5
  xdotool search --name "^Calculator$" windowfocus --sync type --delay 50 "12*3+4"
  sleep 0.3
  import -window "$(xwininfo -name Calculator | awk "/Window id/{print \$4}")" "$0"
  kill $pid' "$out"
echo "screenshot: $out"
