#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that the calculator needs, printing what it does as it goes;
# does nothing when everything is already present.
#   scripts/setup.sh --run        to build and run it
#   scripts/setup.sh --package    to build it and make its Debian package
#   scripts/setup.sh              to build, run and test it (also the fuzzer, the package test
#                                 and the screen-reader test)
#   scripts/setup.sh --screenshot also the tool that takes the README screenshot
set -euo pipefail

# To build and run (make for a plain `cmake -S . -B build`, whose default generator it is; Qt's
# private headers for its Wayland connection's name; qt6-wayland to run natively in a Wayland
# session; XFixes, which tells whether a copy took; the fonts the package depends on, which draw
# the keys).
run_packages=(
  g++ cmake make ninja-build pkg-config libx11-dev libxcb1-dev libxcb-xfixes0-dev libwayland-dev
  qt6-base-dev qt6-base-private-dev qt6-wayland libgl-dev qt6-svg-dev
  libgmp-dev libmpfr-dev
  fonts-liberation fonts-dejavu-core
)
# Besides, to make the Debian package.
package_packages=(dpkg-dev file)
# Besides, to test: unit and window tests, benchmarks, the fuzzer, the X11 (also under the GTK 3
# platform theme, and with GNOME's desktop font, Cantarell), Wayland (sway headless), accessibility, screen-reader (also under a window
# manager, matchbox's: small, with no fonts or image libraries of its own; twm, a second one
# that starts and restarts under the help box; what a speech
# synthesizer is handed, through speech-dispatcher's own symbol rules) and package tests.
test_packages=(
  clang-format
  libgtest-dev libbenchmark-dev
  clang libclang-rt-dev
  xvfb xauth x11-utils x11-xserver-utils libxtst-dev xdotool xclip qt6-gtk-platformtheme fonts-cantarell
  sway wtype grim wl-clipboard
  dbus at-spi2-core python3-pyatspi orca matchbox-window-manager twm speech-dispatcher speech-dispatcher-audio-plugins
  "${package_packages[@]}" desktop-file-utils appstream lintian debootstrap man-db
  locales
)

mode=test
case "${1:-}" in
  --run) mode=run ;;
  --package) mode=package ;;
  --screenshot) mode=screenshot ;;
  "") ;;
  *) echo "usage: scripts/setup.sh [--run|--package|--screenshot]" >&2; exit 2 ;;
esac
packages=("${run_packages[@]}")
case $mode in
  run) ;;
  package) packages+=("${package_packages[@]}") ;;
  *) packages+=("${test_packages[@]}") ;;
esac
[[ $mode == screenshot ]] && packages+=(imagemagick)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "setup: cannot run $1: not root and sudo is not available" >&2
    exit 1
  fi
}

if ((${#missing[@]})); then
  echo "setup: ${#missing[@]} packages to install: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  echo "setup: reading the package lists"
  as_root apt-get update -q -o Dpkg::Use-Pty=0 | grep -v '^Reading\|^Building\|^Get:\|^Hit:\|^Ign:' || true
  echo "setup: downloading, unpacking and setting up (one line per package and step)"
  # apt's own lines, without its progress bars: "Get:" while downloading, then dpkg's
  # "Unpacking" and "Setting up" for each package and its triggers.
  if ! as_root apt-get install -y -q -o Dpkg::Use-Pty=0 --no-install-recommends "${missing[@]}" |
       grep --line-buffered -E '^(Need to get|After this operation|Get:[0-9]+ |Unpacking |Setting up |Processing triggers |[0-9]+ upgraded)' |
       sed -u -E -e 's/^Get:[0-9]+ [^ ]+ [^ ]+ [^ ]+ ([^ ]+) .*/  downloaded \1/' \
                 -e 's/^Unpacking ([^ ]+) .*/  unpacked \1/'; then
    echo "setup: apt-get failed to install ${missing[*]}" >&2
    exit 1
  fi
  for p in "${missing[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      { echo "setup: apt-get did not install $p" >&2; exit 1; }
  done
fi

# The number core is tested under a German locale, which must exist.
if [[ $mode != run && $mode != package ]] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "setup: generating locale de_DE.UTF-8"
  as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8 || { echo "setup: cannot generate the de_DE.UTF-8 locale" >&2; exit 1; }
fi
