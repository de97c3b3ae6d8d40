#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window under Qt's own theme, then under the GTK 3 theme light and dark and under the
# Fusion and Windows styles and with Qt's right-to-left switch, each on an X server of its
# own, compared with the first; then under desktop fonts, the keys compared with the first's.
#   themes_test.sh TEST_BINARY
set -u
binary=$1
here=$(cd "$(dirname "$0")/../support" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
filter=Themes.*
run() {  # NAME ENVIRONMENT... -- ARGUMENTS...
  local name=$1
  shift
  local environment=()
  while [ "$1" != -- ]; do environment+=("$1"); shift; done
  shift
  echo "== $name"
  if ! env "${environment[@]}" "$here/with_xvfb.sh" 1280x1024x24 "$binary" --gtest_filter="$filter" "$@" \
      > "$work/$name.log" 2>&1 || ! grep -q '^\[  PASSED  \] 1 test' "$work/$name.log"; then
    bash "$here/why_failed.sh" "$work/$name.log"
    status=1
  fi
  grep -E "^(menu|help box): " "$work/$name.log"
}
run default CALC_CAPTURE="$work/default.png" -- 
run gtk3-light QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita CALC_REFERENCE="$work/default.png" --
run gtk3-dark QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark CALC_REFERENCE="$work/default.png" --
run fusion QT_STYLE_OVERRIDE=fusion CALC_REFERENCE="$work/default.png" --
run windows CALC_REFERENCE="$work/default.png" -- -style windows
run right-to-left CALC_REFERENCE="$work/default.png" -- -reverse
# Desktop fonts, given to the GTK 3 theme as GNOME gives them (GNOME's own, a sans serif that
# is wider than Arial, a serif, fontconfig's aliases), at several sizes: the keys keep theirs.
for font in "Cantarell 11" "DejaVu Sans 11" "DejaVu Sans 16" "Liberation Serif 12" "Liberation Sans 9" \
    "Sans 11" "Serif 14" "Monospace 10"; do
  config="$work/config-${font// /-}"
  mkdir -p "$config/gtk-3.0"
  printf '[Settings]\ngtk-font-name=%s\n' "$font" > "$config/gtk-3.0/settings.ini"
  run "font-${font// /-}" QT_QPA_PLATFORMTHEME=gtk3 XDG_CONFIG_HOME="$config" CALC_DESKTOP_FONT="$font" \
    CALC_REFERENCE="$work/default.png" --
done
# The menu and the help box, in the desktop's colours and readable: light or dark as the theme
# is, GTK 3's high-contrast ones named by GTK_THEME or by GTK's own settings.
filter=PopupColours.*
gtk=(QT_QPA_PLATFORMTHEME=gtk3)
mkdir -p "$work/inverse/gtk-3.0"
printf '[Settings]\ngtk-theme-name=HighContrastInverse\n' > "$work/inverse/gtk-3.0/settings.ini"
run popup-default --
run popup-fusion QT_STYLE_OVERRIDE=fusion --
run popup-windows -- -style windows
run popup-gtk3-light "${gtk[@]}" GTK_THEME=Adwaita --
run popup-gtk3-dark "${gtk[@]}" GTK_THEME=Adwaita:dark CALC_EXPECT_SHADE=dark --
run popup-high-contrast "${gtk[@]}" GTK_THEME=HighContrast --
run popup-high-contrast-inverse "${gtk[@]}" GTK_THEME=HighContrastInverse CALC_EXPECT_SHADE=dark --
run popup-high-contrast-dark "${gtk[@]}" GTK_THEME=HighContrast:dark CALC_EXPECT_SHADE=dark --
run popup-high-contrast-inverse-settings "${gtk[@]}" XDG_CONFIG_HOME="$work/inverse" CALC_EXPECT_SHADE=dark --
[ "$status" = 0 ] && echo "the same in every theme and style, the menu and the help box readable in each"
exit "$status"
