#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the .deb as a rebuilder would and checks it as a user would meet it: two builds of the
# commit by the README's package command, in two clones, folders, umasks and time zones, give
# one file; a build from a release tarball takes its date from the changelog; a plain build is
# a hardened release. Then its dependencies, Debian's package checker, the installed files and
# their validators; then it is installed with apt-get into a clean root of this machine's Debian release, which must
# pull in everything it needs, and the installed program is started there under Xvfb: its
# window appears, and a close request ends it with status 0.
#   package_test.sh SOURCE_DIR LAUNCH_TIMER
# Needs root, or sudo without a password, for the clean root (debootstrap, chroot, mounts).
# The clean root's base is made once and kept in ${CALC_TEST_CACHE:-~/.cache/calculator-tests}.
set -euo pipefail
src=$1
timer=$2
git -C "$src" rev-parse --verify -q HEAD >/dev/null ||
  { echo "the package test rebuilds the commit under test: it needs a git checkout" >&2; exit 77; }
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

# The binary as readelf shows it: Debian's hardening.
check_hardened() {  # PROGRAM WHAT
  local elf
  elf=$(readelf -h -d -lW --dyn-syms "$1")
  grep -q 'Type: *DYN' <<< "$elf" || { echo "$2 is not position-independent" >&2; exit 1; }
  grep -q 'BIND_NOW' <<< "$elf" || { echo "$2 is not linked with -z now" >&2; exit 1; }
  grep -q GNU_RELRO <<< "$elf" || { echo "$2 has no RELRO segment" >&2; exit 1; }
  grep -q __stack_chk_fail <<< "$elf" || { echo "$2 has no stack protector" >&2; exit 1; }
  echo "$2 is hardened: PIE, RELRO, BIND_NOW, stack protector"
}
# A command in FOLDER with nothing of this environment's build settings, its output kept.
run_in() {  # FOLDER UMASK TZ COMMAND...
  local folder=$1 mask=$2 zone=$3
  shift 3
  if ! (cd "$folder" && umask "$mask" &&
        env -u SOURCE_DATE_EPOCH -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS TZ="$zone" "$@") \
       >"$folder.log" 2>&1; then
    tail -n 30 "$folder.log" >&2
    echo "failed in $folder: $*" >&2
    exit 1
  fi
}

# Two rebuilds of the commit, as a rebuilder makes them: the package command in two clones
# in two folders, one under umask 022 in UTC, the other later under umask 077 in New Zealand.
commit=$(git -C "$src" rev-parse HEAD)
[ -z "$(git -C "$src" status --porcelain --untracked-files=no)" ] ||
  echo "note: the packages are built from the commit $commit, without the uncommitted changes"
git clone -q "$src" "$work/one"
git clone -q "$src" "$work/elsewhere/two"
run_in "$work/one" 022 UTC bash scripts/package.sh
run_in "$work/elsewhere/two" 077 Pacific/Auckland bash scripts/package.sh
deb=$(ls "$work"/one/build/package/*.deb)
first=$(sha256sum < "$deb")
second=$(sha256sum < "$(ls "$work"/elsewhere/two/build/package/*.deb)")
echo "two rebuilds of $commit: ${first%% *} and ${second%% *}"
[ "$first" = "$second" ] || { echo "two rebuilds of one commit differ" >&2; exit 1; }

# A release tarball has no git: its date is the changelog's. Built as a packager reads the
# README, with no build type, it is a hardened release, optimised as the run preset is.
mkdir "$work/tarball"
git -C "$src" archive "$commit" | tar -x -C "$work/tarball"
run_in "$work/tarball" 022 UTC sh -c 'cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF && cmake --build build'
tarball_epoch=$(sed -n 's/.*SOURCE_DATE_EPOCH} \([0-9]*\)).*/\1/p' "$work/tarball/build/CPackProjectConfig.cmake")
changelog_epoch=$(dpkg-parsechangelog -l "$work/tarball/data/changelog" -S Timestamp)
echo "a tarball's source date: $tarball_epoch; its changelog's: $changelog_epoch"
[ "$tarball_epoch" = "$changelog_epoch" ] || { echo "a tarball build does not take the changelog's date" >&2; exit 1; }
grep -q -- '-O2 ' "$work/tarball/build/compile_commands.json" || { echo "a plain build is not optimised" >&2; exit 1; }
check_hardened "$work/tarball/build/calculator" "a plain build's program"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
for lib in libqt6widgets6 libgmp10 libmpfr6 libc6 fonts-liberation fonts-dejavu-core; do
  grep -q "$lib" <<< "$depends" || { echo "the package does not depend on $lib" >&2; exit 1; }
done
if grep -q libqt6svg6 <<< "$depends"; then echo "the package needs no SVG engine" >&2; exit 1; fi
if grep -q qt6-qpa-plugins <<< "$depends"; then echo "the package needs no qt6-qpa-plugins" >&2; exit 1; fi
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || { echo "the package does not recommend qt6-wayland" >&2; exit 1; }

# Debian's package checker, down to its informational tags. One is explained here:
# hardening-no-fortify-functions says that the program calls no fortified function. It is
# built with _FORTIFY_SOURCE=2 (checked below), but glibc fortifies only calls whose
# destination's size the compiler knows, and the program's copies are into containers.
explained=hardening-no-fortify-functions
grep -q -- '-D_FORTIFY_SOURCE=2' "$work/one/build/run/compile_commands.json" ||
  { echo "the program is not built with _FORTIFY_SOURCE=2" >&2; exit 1; }
lintian_status=0
tags=$(lintian -I --fail-on error,warning,info --suppress-tags "$explained" --tag-display-limit 0 "$deb" 2>&1) ||
  lintian_status=$?
tags=$(grep -v 'running with root privileges' <<< "$tags" || true)
echo "lintian -I: ${tags:-no tag but $explained}"
[ "$lintian_status" -eq 0 ] && [ -z "$tags" ] || { echo "lintian reports tags" >&2; exit 1; }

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
check_hardened "$work/files/usr/bin/calculator" "the packaged program"
desktop-file-validate "$work/files/usr/share/applications/$id.desktop"
# The metadata is written for AppStream 1.0 (Debian 13), which wants the developer as a
# <developer> tag; AppStream 0.16 (Debian 12) predates that tag and notes it as unknown, the
# one note explained there.
metainfo=$work/files/usr/share/metainfo/$id.metainfo.xml
if ! notes=$(appstreamcli validate --strict --no-net --no-color "$metainfo" 2>&1); then
  unexplained=$(grep -E '^[EWI]: ' <<< "$notes" | grep -v ':[0-9]*: unknown-tag developer$' || true)
  if [ -n "$unexplained" ] || dpkg --compare-versions "$(appstreamcli --version | sed -n 's/^AppStream version: //p')" ge 1.0; then
    echo "$notes" >&2
    echo "the AppStream metadata does not validate" >&2
    exit 1
  fi
fi
echo "the AppStream metadata validates (appstreamcli validate --strict)"

# A clean root of the release this machine runs (the package is built for it), from a base
# made once.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$suite" ] || { echo "no VERSION_CODENAME in /etc/os-release: which Debian release is this?" >&2; exit 1; }
cache=${CALC_TEST_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/calculator-tests}
base=$cache/$suite-minbase
if [ ! -f "$base/.ok" ]; then
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=http://deb.debian.org/debian
  echo "making a clean $suite root in $base (once)"
  "${as_root[@]}" rm -rf "$base"
  "${as_root[@]}" mkdir -p "$base"
  "${as_root[@]}" debootstrap --variant=minbase "$suite" "$base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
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
echo "installed with apt-get into a clean $suite root: $(in_root dpkg-query -W -f='${Package} ${Version}' calculator)"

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
