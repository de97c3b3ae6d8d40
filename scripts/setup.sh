#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages needed to build, run and test the calculator.
# Prints what it installs; does nothing when everything is already present.
#   scripts/setup.sh              build, run and test
#   scripts/setup.sh --screenshot also the tools that take the README screenshot
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-private-dev libqt6svg6 libgl-dev
  libgmp-dev libmpfr-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils libx11-dev libxtst-dev
  dbus at-spi2-core python3-pyatspi orca xdotool
  fonts-dejavu-core fonts-liberation
  dpkg-dev file desktop-file-utils appstream lintian debootstrap
  locales
)
if [[ "${1:-}" == "--screenshot" ]]; then
  packages+=(imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "setup: cannot install ${missing[*]}: not root and sudo is not available" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get update -qq || \
     ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
    echo "setup: apt-get failed to install ${missing[*]}" >&2
    exit 1
  fi
fi

# The number core is tested under a German locale, which must exist.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "setup: generating locale de_DE.UTF-8"
  if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
  if ! "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8; then
    echo "setup: cannot generate the de_DE.UTF-8 locale" >&2
    exit 1
  fi
fi
