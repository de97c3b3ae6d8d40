#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the .deb and checks it as a user would meet it: its dependencies, Debian's package
# checker, the installed files and their validators; then installs it with apt-get into a
# clean Debian 12 root, which must pull in everything it needs, and starts the installed
# program there under Xvfb: its window appears, and a close request ends it with status 0.
#   package_test.sh BUILD_DIR LAUNCH_TIMER
# Needs root, or sudo without a password, for the clean root (debootstrap, chroot, mounts).
# The clean root's base is made once and kept in ${CALC_TEST_CACHE:-~/.cache/calculator-tests}.
set -euo pipefail
build=$1
timer=$2
work=$(mktemp -d)
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then as_root=(sudo -n); else
    echo "the clean-root install needs root or sudo without a password" >&2
    exit 1
  fi
fi
root=$work/root
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  for m in tmp/.X11-unix dev proc; do "${as_root[@]}" umount -l "$root/$m" 2>/dev/null || true; done
  "${as_root[@]}" rm -rf "$work"
}
trap cleanup EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
deb=$(ls "$work"/out/*.deb)
# Reproducible: a second package from the same build, a second later, is the same file.
sleep 1
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/again" >/dev/null
first=$(sha256sum < "$deb")
second=$(sha256sum < "$(ls "$work"/again/*.deb)")
[ "$first" = "$second" ] || { echo "two packages from one build differ" >&2; exit 1; }
echo "two packages from one build are identical: ${first%% *}"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
for lib in libqt6widgets6 libgmp10 libmpfr6 libc6; do
  grep -q "$lib" <<< "$depends" || { echo "the package does not depend on $lib" >&2; exit 1; }
done
if grep -q libqt6svg6 <<< "$depends"; then echo "the package needs no SVG engine" >&2; exit 1; fi
if grep -q qt6-qpa-plugins <<< "$depends"; then echo "the package needs no qt6-qpa-plugins" >&2; exit 1; fi
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || { echo "the package does not recommend qt6-wayland" >&2; exit 1; }

echo "lintian:"
lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "lintian reports errors" >&2; exit 1; }
if lintian "$deb" 2>/dev/null | grep -q hardening; then echo "lintian reports missing hardening" >&2; exit 1; fi

id=net.pairwisecalc.Calculator
dpkg-deb -x "$deb" "$work/files"
for f in usr/bin/calculator usr/share/man/man1/calculator.1.gz usr/share/doc/calculator/copyright \
         usr/share/doc/calculator/changelog.gz usr/share/applications/$id.desktop \
         usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/metainfo/$id.metainfo.xml; do
  [ -f "$work/files/$f" ] || { echo "not in the package: /$f" >&2; exit 1; }
done
for size in 16 24 32 48 64 128 256; do
  png=$work/files/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || { echo "not in the package: the ${size}-pixel icon" >&2; exit 1; }
  file "$png" | grep -q "PNG image data, $size x $size" || { echo "not a $size-pixel PNG: $png" >&2; exit 1; }
done
# Debian's hardening, as the binary shows it.
bin=$work/files/usr/bin/calculator
elf=$(readelf -h -d -lW --dyn-syms "$bin")
grep -q 'Type: *DYN' <<< "$elf" || { echo "the program is not position-independent" >&2; exit 1; }
grep -q 'BIND_NOW' <<< "$elf" || { echo "the program is not linked with -z now" >&2; exit 1; }
grep -q GNU_RELRO <<< "$elf" || { echo "the program has no RELRO segment" >&2; exit 1; }
grep -q __stack_chk_fail <<< "$elf" || { echo "the program has no stack protector" >&2; exit 1; }
echo "hardened: PIE, RELRO, BIND_NOW, stack protector"
desktop-file-validate "$work/files/usr/share/applications/$id.desktop"
appstreamcli validate --strict --no-net "$work/files/usr/share/metainfo/$id.metainfo.xml" >/dev/null

# A clean Debian 12 root, from a base made once.
cache=${CALC_TEST_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/calculator-tests}
base=$cache/bookworm-minbase
if [ ! -f "$base/.ok" ]; then
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=http://deb.debian.org/debian
  echo "making a clean Debian 12 root in $base (once)"
  "${as_root[@]}" rm -rf "$base"
  "${as_root[@]}" mkdir -p "$base"
  "${as_root[@]}" debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 5 "$work/debootstrap.log" >&2; echo "debootstrap failed" >&2; exit 1; }
  "${as_root[@]}" touch "$base/.ok"
fi
"${as_root[@]}" cp -a "$base" "$root"
"${as_root[@]}" cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
"${as_root[@]}" mount -t proc proc "$root/proc"
"${as_root[@]}" mount --rbind /dev "$root/dev"
"${as_root[@]}" cp "$deb" "$root/tmp/calculator.deb"
in_root() { "${as_root[@]}" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
in_root apt-get update -qq >/dev/null
if ! in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
     /tmp/calculator.deb >"$work/apt.log" 2>&1; then
  tail -n 20 "$work/apt.log" >&2
  echo "apt-get could not install the package into a clean root" >&2
  exit 1
fi
echo "installed with apt-get into a clean root: $(in_root dpkg-query -W -f='${Package} ${Version}' calculator)"

# An X server outside, its socket inside the root.
mkdir -p /tmp/.X11-unix
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(cat "$work/display")
"${as_root[@]}" mkdir -p "$root/tmp/.X11-unix"
"${as_root[@]}" mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
status=0
DISPLAY=$display "$timer" --close Calculator "${as_root[@]}" chroot "$root" /usr/bin/env -i DISPLAY="$display" \
  PATH=/usr/bin:/bin /usr/bin/calculator >/dev/null 2>"$work/stderr" || status=$?
if [ "$status" -ne 0 ]; then
  echo "the installed calculator ended with status $status" >&2
  cat "$work/stderr" >&2
  exit 1
fi
echo "installed, validated, started and closed with status 0"
