#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that the calculator needs, printing what it does as it goes;
# does nothing when everything is already present.
#   scripts/setup.sh --run        to build and run it
#   scripts/setup.sh              to build, run and test it (also the fuzzer, the package test
#                                 and the screen-reader test)
#   scripts/setup.sh --screenshot also the tool that takes the README screenshot
set -euo pipefail

# To build and run.
run_packages=(
  g++ cmake ninja-build pkg-config libx11-dev libxcb1-dev
  qt6-base-dev libgl-dev qt6-svg-dev
  libgmp-dev libmpfr-dev
  fonts-dejavu-core
)
# Besides, to test: unit and window tests, benchmarks, the fuzzer, the X11, accessibility,
# screen-reader and package tests.
test_packages=(
  clang-format qt6-base-private-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils libxtst-dev xdotool xclip
  dbus at-spi2-core python3-pyatspi orca
  fonts-liberation
  dpkg-dev file desktop-file-utils appstream lintian debootstrap
  locales
)

mode=test
case "${1:-}" in
  --run) mode=run ;;
  --screenshot) mode=screenshot ;;
  "") ;;
  *) echo "usage: scripts/setup.sh [--run|--screenshot]" >&2; exit 2 ;;
esac
packages=("${run_packages[@]}")
[[ $mode == run ]] || packages+=("${test_packages[@]}")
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
  echo "setup: downloading and installing (one line per package)"
  # apt's own lines, without its progress bars: "Get:" while downloading, "Setting up" after.
  if ! as_root apt-get install -y -q -o Dpkg::Use-Pty=0 --no-install-recommends "${missing[@]}" |
       grep --line-buffered -E '^(Need to get|After this operation|Get:[0-9]+ |Setting up |[0-9]+ upgraded)' |
       sed -u -E 's/^Get:[0-9]+ [^ ]+ [^ ]+ [^ ]+ ([^ ]+) .*/  downloaded \1/'; then
    echo "setup: apt-get failed to install ${missing[*]}" >&2
    exit 1
  fi
  for p in "${missing[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      { echo "setup: apt-get did not install $p" >&2; exit 1; }
  done
fi

# The number core is tested under a German locale, which must exist.
if [[ $mode != run ]] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "setup: generating locale de_DE.UTF-8"
  as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8 || { echo "setup: cannot generate the de_DE.UTF-8 locale" >&2; exit 1; }
fi
