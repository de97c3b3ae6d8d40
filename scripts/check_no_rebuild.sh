#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's commands never rebuild each other: run.sh builds the release before dpkg-dev is
# installed (its set has no dpkg-buildflags), package.sh and test.sh install it and configure
# the same build again. Here the release is configured and built as run.sh does with
# dpkg-buildflags hidden (bound away in a private mount namespace), then configured again with
# it, as package.sh does: the second build must have nothing to do, and the flags must be the
# same.
#   scripts/check_no_rebuild.sh [BUILD_DIR]     (root: it makes a mount namespace)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/rebuild-check}
rm -rf "$build"
flags=$(command -v dpkg-buildflags) || { echo "no-rebuild: dpkg-buildflags is missing (package dpkg-dev)" >&2; exit 1; }
echo "no-rebuild: configuring and building as run.sh does, without dpkg-buildflags"
hidden=$(mktemp)
chmod 644 "$hidden"
# A private mount namespace (in a chroot, one whose propagation is left as it is: safe only
# where no mount is shared).
propagation=private
if ! unshare --mount --propagation private true 2>/dev/null; then
  grep -q ' shared:' /proc/self/mountinfo && { echo "no-rebuild: cannot make a private mount namespace here" >&2; exit 1; }
  propagation=unchanged
fi
unshare --mount --propagation "$propagation" bash -c "mount --bind '$hidden' '$(realpath "$flags")' &&
  ! [ -x '$flags' ] && cmake --preset run -B '$build' >/dev/null && cmake --build '$build' >/dev/null"
rm -f "$hidden"
cp "$build/compile_commands.json" "$build.first.json"
echo "no-rebuild: configuring again with dpkg-buildflags, as package.sh and test.sh do"
cmake --preset run -B "$build" >/dev/null
out=$(cmake --build "$build")
if ! diff -q "$build.first.json" "$build/compile_commands.json" >/dev/null; then
  diff "$build.first.json" "$build/compile_commands.json" | head -5
  echo "no-rebuild: the compile commands changed once dpkg-buildflags was there" >&2
  exit 1
fi
[[ $out == *"ninja: no work to do."* ]] || { echo "$out" | tail -5; echo "no-rebuild: the second build recompiled" >&2; exit 1; }
rm -f "$build.first.json"
echo "no-rebuild: the same flags, and ninja: no work to do"
