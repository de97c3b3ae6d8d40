#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the .deb, installs it with dpkg into a temporary root, checks the installed files with
# the desktop and AppStream validators, and starts the installed program under Xvfb: its window
# appears, and the window manager's close request ends it with status 0.
#   package_test.sh BUILD_DIR LAUNCH_TIMER
set -euo pipefail
build=$1
timer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
deb=$(ls "$work"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libgmp10 libmpfr6 libc6; do
  grep -q "$lib" <<< "$depends" || { echo "the package does not depend on $lib" >&2; exit 1; }
done

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The libraries it depends on are on this system, outside the temporary root.
dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless -i "$deb" >/dev/null

id=net.pairwisecalc.Calculator
for f in usr/bin/calculator usr/share/applications/$id.desktop \
         usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/metainfo/$id.metainfo.xml; do
  [ -f "$root/$f" ] || { echo "missing after install: /$f" >&2; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null

status=0
xvfb-run -a "$timer" --close Calculator "$root/usr/bin/calculator" >/dev/null 2>"$work/stderr" || status=$?
if [ "$status" -ne 0 ]; then
  echo "the installed calculator ended with status $status" >&2
  cat "$work/stderr" >&2
  exit 1
fi
echo "installed, validated, started and closed with status 0"
