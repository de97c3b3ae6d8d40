#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time, memory and idle CPU of the calculator (or of PROGRAM with window TITLE),
# over 11 starts on a private Xvfb display, the first one not counted.
#   scripts/measure_startup.sh [PROGRAM [TITLE]]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/default/calculator}
title=${2:-Calculator}
cmake --build --preset default --target launch_timer >/dev/null
timer=build/default/tools/launch_timer
runs=11

# Xvfb picks a free display number and writes it to the pipe.
exec {fd}< <(Xvfb -displayfd 1 -noreset -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb <&"$fd"
read -r number <&"$fd"
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=:$number

tick=$(getconf CLK_TCK)
starts=() ; pss=() ; cpu=()
for run in $(seq 0 $((runs - 1))); do
  read -r pid ms < <("$timer" "$title" "$program")
  sleep 1.5
  kib=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 5
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "run $run: start-up $ms ms, PSS $kib KiB, idle CPU $(( (after - before) * 1000 / tick )) ms"
  if [ "$run" -gt 0 ]; then
    starts+=("$ms"); pss+=("$kib"); cpu+=("$(( (after - before) * 1000 / tick ))")
  fi
done

summary() {  # name values...: median (min-max)
  local name=$1; shift
  printf '%s\n' "$@" | sort -g | awk -v name="$name" '{v[NR]=$1} END {
    printf "%-22s median %s (min %s, max %s)\n", name, v[int((NR+1)/2)], v[1], v[NR]}'
}
echo "$program, $((runs - 1)) counted starts:"
summary "start-up (ms)" "${starts[@]}"
summary "PSS (KiB)" "${pss[@]}"
summary "idle CPU over 5 s (ms)" "${cpu[@]}"
