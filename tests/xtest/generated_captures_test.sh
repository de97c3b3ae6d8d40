#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The generated captures at scales 1, 1.25, 1.5 and 2, under Qt's own theme and the GTK 3
# theme's dark variant, then at scales 1 and 2 under the package's fonts alone
# (CALC_FONT_PACKAGES), each run on an X server of its own with a seed of its own.
#   generated_captures_test.sh TEST_BINARY [SEED [CAPTURES_PER_RUN]]
set -u
binary=$1
seed=${2:-20261221}
per_run=${3:-25}
support=$(cd "$(dirname "$0")/../support" && pwd)
status=0
run=0
capture_run() {  # ENVIRONMENT...
  out=$(env "$@" CALC_CAPTURE_SEED=$((seed + run)) CALC_CAPTURES=$per_run "$support/with_xvfb.sh" 3400x1500x24 \
        "$binary" --gtest_filter=GeneratedCaptures.* 2>&1)
  code=$?
  run=$((run + 1))
  grep -E "^seed " <<<"$out"
  if [ "$code" != 0 ]; then
    grep -vE "^\[ |^Note:|^$" <<<"$out" | head -40
    status=1
  fi
}
for theme in default dark; do
  for scale in 1 1.25 1.5 2; do
    environment=(QT_SCALE_FACTOR=$scale)
    [ "$theme" = dark ] && environment+=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
    capture_run "${environment[@]}"
  done
done
# Under the fonts the package depends on and no other, as on a desktop that has only them:
# a private fontconfig that lists their folders alone (the system's rules, Arial's metric
# aliases among them, still apply).
fonts=$(mktemp -d)
trap 'rm -rf "$fonts"' EXIT
{
  echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd"><fontconfig>'
  dpkg -L ${CALC_FONT_PACKAGES:?the font packages} | grep -E '\.(ttf|otf|pfb)$' | xargs -r -n1 dirname | sort -u |
    sed 's|.*|<dir>&</dir>|'
  echo "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include><cachedir>$fonts/cache</cachedir></fontconfig>"
} > "$fonts/fonts.conf"
echo "fonts: only those of $CALC_FONT_PACKAGES"
for scale in 1 2; do
  capture_run QT_SCALE_FACTOR=$scale FONTCONFIG_FILE="$fonts/fonts.conf"
done
echo "$((run * per_run)) captures, first seed $seed"
exit "$status"
