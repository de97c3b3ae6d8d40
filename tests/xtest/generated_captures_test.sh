#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The generated captures at scales 1, 1.25, 1.5 and 2, under Qt's own theme and the GTK 3
# theme's dark variant, each run on an X server of its own with a seed of its own.
#   generated_captures_test.sh TEST_BINARY [SEED [CAPTURES_PER_RUN]]
set -u
binary=$1
seed=${2:-20261221}
per_run=${3:-25}
support=$(cd "$(dirname "$0")/../support" && pwd)
status=0
run=0
for theme in default dark; do
  for scale in 1 1.25 1.5 2; do
    environment=(QT_SCALE_FACTOR=$scale CALC_CAPTURE_SEED=$((seed + run)) CALC_CAPTURES=$per_run)
    [ "$theme" = dark ] && environment+=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
    run=$((run + 1))
    out=$(env "${environment[@]}" "$support/with_xvfb.sh" 3400x1500x24 "$binary" \
          --gtest_filter=GeneratedCaptures.* 2>&1)
    code=$?
    grep -E "^seed " <<<"$out"
    if [ "$code" != 0 ]; then
      grep -vE "^\[ |^Note:|^$" <<<"$out" | head -40
      status=1
    fi
  done
done
echo "$((run * per_run)) captures, first seed $seed"
exit "$status"
