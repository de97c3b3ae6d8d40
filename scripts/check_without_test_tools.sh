#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A packager's build with the tests on, on a machine without the test tools: in a private
# mount namespace every tool the window, bus, screen-reader, Wayland and package tests use is
# bound away (found wherever it is, not only on the PATH, as CMake also looks elsewhere), and
# so are the German locale and the GTK 3 theme. Then the build is configured and built as
# debhelper does it (build type None, dpkg-buildflags in the environment) and every test is
# run: those that need a hidden tool must skip, naming it, and all the others must pass.
#   scripts/check_without_test_tools.sh [BUILD_DIR]     (root: it makes a mount namespace)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/packager}
if [[ ${CALC_TOOLS_HIDDEN:-} != 1 ]]; then
  # A private mount namespace, whose mounts never reach the machine's. In a chroot (whose root
  # is no mount point, so that its propagation cannot be changed) the namespace keeps the
  # propagation it has, which is safe only where no mount is shared.
  if unshare --mount --propagation private true 2>/dev/null; then
    propagation=private
  elif ! grep -q ' shared:' /proc/self/mountinfo; then
    propagation=unchanged
  else
    echo "without-tools: cannot make a private mount namespace here" >&2
    exit 1
  fi
  exec env CALC_TOOLS_HIDDEN=1 unshare --mount --propagation "$propagation" bash "$0" "$@"
fi

# A file is hidden under an empty one that no one may run (root runs any file with an x bit,
# and so /dev/null, a device, would still be found); a folder under an empty folder.
empty=$(mktemp -d)
touch "$empty.file" && chmod 644 "$empty.file"
hide_file() { mount --bind "$empty.file" "$1"; }
hidden=()
for tool in Xvfb xvfb-run xauth xdotool xclip xprop xwininfo xkill xdpyinfo dbus-run-session dbus-daemon \
            orca sway swaymsg wtype grim wl-paste wl-copy matchbox-window-manager debootstrap lintian \
            appstreamcli desktop-file-validate; do
  for dir in /usr/local/bin /usr/bin /usr/sbin /bin /sbin; do
    [[ -e $dir/$tool ]] || continue
    real=$(realpath "$dir/$tool")  # a link's target, so that every way to it is hidden
    [[ " ${hidden[*]} " == *" $real "* ]] || { hide_file "$real"; hidden+=("$real"); }
  done
done
for file in /usr/libexec/at-spi-bus-launcher /usr/lib/locale/locale-archive /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so; do
  if [[ -f $file ]]; then hide_file "$file"; hidden+=("$file"); fi
done
if pyatspi=$(/usr/bin/python3 -c 'import os, pyatspi; print(os.path.dirname(pyatspi.__file__))' 2>/dev/null); then
  mount --bind "$empty" "$pyatspi"
  hidden+=("$pyatspi")
fi
echo "without-tools: ${#hidden[@]} files and folders hidden"
for tool in Xvfb xdotool orca sway; do
  ! bash tests/support/needs.sh "$tool" -- true >/dev/null || { echo "without-tools: $tool is still there" >&2; exit 1; }
done

echo "without-tools: configuring $build as a packager does"
rm -rf "$build"
mkdir -p "$(dirname "$build")"  # its logs sit beside it
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
env CXXFLAGS="$(flags CXXFLAGS)" CPPFLAGS="$(flags CPPFLAGS)" LDFLAGS="$(flags LDFLAGS)" \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=ON -DCALC_BENCHMARKS=OFF >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; echo "without-tools: configure failed" >&2; exit 1; }
echo "without-tools: building"
cmake --build "$build" >"$build.build.log" 2>&1 || { tail -n 40 "$build.build.log"; exit 1; }
echo "without-tools: testing"
env -u CALC_REQUIRE_ALL ctest --test-dir "$build" -j8 --timeout 120 --output-on-failure >"$build.test.log" 2>&1 ||
  { cat "$build.test.log"; echo "without-tools: a test that needs no hidden tool failed" >&2; exit 1; }
grep -E "tests passed|\(Skipped\)" "$build.test.log" | sed 's/^/without-tools: /'
# Every test that skipped said what it lacks.
skipped=$(grep -c "(Skipped)" "$build.test.log" || true)
told=$(grep -c "this test needs" "$build/Testing/Temporary/LastTest.log" || true)
[[ $skipped -gt 0 && $skipped -eq $told ]] ||
  { echo "without-tools: $skipped tests skipped, $told of them named what they lack" >&2; exit 1; }
grep -ho "this test needs.*" "$build/Testing/Temporary/LastTest.log" | sort | uniq -c | sed 's/^/without-tools: /'
