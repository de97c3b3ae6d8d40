#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The help box on a 1920x1080 screen under Qt's own theme, the GTK 3 theme with a 36-point
# desktop font, and the dark and high-contrast GTK 3 themes at scales 2 and 3, each on an X
# server of its own.
#   help_fit_test.sh TEST_BINARY
set -u
binary=$1
here=$(cd "$(dirname "$0")/../support" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/large/gtk-3.0"
printf '[Settings]\ngtk-font-name = Sans 36\n' > "$work/large/gtk-3.0/settings.ini"
status=0
run() {  # NAME ENVIRONMENT...
  local name=$1
  shift
  echo "== $name"
  if env "$@" "$here/with_xvfb.sh" 1920x1080x24 "$binary" --gtest_filter=HelpFits.* > "$work/$name.log" 2>&1 &&
     grep -q '^\[  PASSED  \] 1 test' "$work/$name.log"; then
    grep "^screen " "$work/$name.log"
  else
    grep -E "^screen |Failure|Which is|Expected|not |FAILED" "$work/$name.log" | head -20
    status=1
  fi
}
run default
run gtk3-sans-36 QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita XDG_CONFIG_HOME="$work/large"
for scale in 2 3; do
  run "dark-scale-$scale" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark QT_SCALE_FACTOR=$scale
  run "high-contrast-scale-$scale" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=HighContrast QT_SCALE_FACTOR=$scale
done
exit "$status"
