#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The help box on a 1920x1080 screen under Qt's own theme, the GTK 3 theme with a 36-point
# desktop font, and the dark and high-contrast GTK 3 themes at scales 2 and 3, each under a
# display server of its own: an X server (Qt's scale factor) or sway (the output's scale).
#   help_fit_rows.sh x11 XTEST_BINARY       runs its HelpFits test
#   help_fit_rows.sh wayland WAYLAND_BINARY runs its Wayland.TheHelpBox test
set -u
platform=$1
binary=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/large/gtk-3.0"
# GTK 3 reads its font from settings.ini on X11 and from GSettings on Wayland.
printf '[Settings]\ngtk-font-name = Sans 36\n' > "$work/large/gtk-3.0/settings.ini"
mkdir -p "$work/large/glib-2.0/settings"
printf "[org/gnome/desktop/interface]\nfont-name='Sans 36'\n" > "$work/large/glib-2.0/settings/keyfile"
chmod -R a+rX "$work"
status=0
run() {  # NAME SCALE ENVIRONMENT...
  local name=$1 scale=$2
  shift 2
  echo "== $name"
  local command
  if [ "$platform" = x11 ]; then
    command=(env QT_SCALE_FACTOR="$scale" "$@" "$here/with_xvfb.sh" 1920x1080x24 "$binary" --gtest_filter=HelpFits.*)
  else
    command=(env "$@" "$here/with_sway.sh" 1920x1080 "$scale" "$binary" --gtest_filter=Wayland.TheHelpBox*)
  fi
  if "${command[@]}" > "$work/$name.log" 2>&1 && grep -q '^\[  PASSED  \] 1 test' "$work/$name.log"; then
    grep -E "^(screen|output) " "$work/$name.log"
  else
    grep -E "^(screen|output) " "$work/$name.log"
    bash "$here/why_failed.sh" "$work/$name.log"
    status=1
  fi
}
run default 1
run gtk3-sans-36 1 QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita XDG_CONFIG_HOME="$work/large" GSETTINGS_BACKEND=keyfile
for scale in 2 3; do
  run "dark-scale-$scale" "$scale" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
  run "high-contrast-scale-$scale" "$scale" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=HighContrast
done
exit "$status"
