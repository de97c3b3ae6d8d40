#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND... if everything it needs is on this machine; otherwise prints one line naming
# what is missing and the Debian package that has it, and exits with 77, ctest's skip code for
# these tests. With CALC_REQUIRE_ALL=1 (the README's test command, which installs every tool)
# a missing tool fails the test instead, so that a run never passes by skipping.
#   needs.sh NEED... -- COMMAND...
# A NEED is a program on the PATH, or one of: pyatspi, locale:NAME, gtk3-theme, at-spi-bus,
# package:NAME (an installed Debian package), root (root or sudo without a password),
# git-checkout:DIR.
set -u
package_of() {
  case $1 in
    Xvfb | xvfb-run) echo xvfb ;;
    dbus-run-session | dbus-daemon) echo dbus-daemon ;;
    xprop | xwininfo | xkill | xdpyinfo) echo x11-utils ;;
    xrdb) echo x11-xserver-utils ;;
    wl-paste | wl-copy) echo wl-clipboard ;;
    appstreamcli) echo appstream ;;
    desktop-file-validate) echo desktop-file-utils ;;
    man) echo man-db ;;
    pyatspi) echo python3-pyatspi ;;
    locale:*) echo locales ;;
    package:*) echo "${1#package:}" ;;
    gtk3-theme) echo qt6-gtk-platformtheme ;;
    at-spi-bus) echo at-spi2-core ;;
    *) echo "$1" ;;
  esac
}
present() {
  case $1 in
    # Debian's own Python, which the tests run: another one on the PATH lacks its modules.
    python3) [ -x /usr/bin/python3 ] ;;
    pyatspi) /usr/bin/python3 -c 'import pyatspi; pyatspi.Registry' >/dev/null 2>&1 ;;
    locale:*) locale -a 2>/dev/null | sed 's/utf8$/UTF-8/' | grep -qix "${1#locale:}" ;;
    gtk3-theme)
      for plugin in /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so; do [ -s "$plugin" ] && return 0; done
      return 1 ;;
    at-spi-bus) [ -x /usr/libexec/at-spi-bus-launcher ] ;;
    root) [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null ;;
    package:*) dpkg-query -W -f='${Status}' "${1#package:}" 2>/dev/null | grep -q 'install ok installed' ;;
    git-checkout:*) git -C "${1#git-checkout:}" rev-parse --verify -q HEAD >/dev/null 2>&1 ;;
    *) on_path "$1" ;;
  esac
}
# A program one can run on the PATH (bash's `command -v` also names a file one cannot run).
on_path() {
  local dir
  local IFS=:
  for dir in $PATH; do
    [ -f "${dir:-.}/$1" ] && [ -x "${dir:-.}/$1" ] && return 0
  done
  return 1
}
missing=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  present "$1" || missing+=("$1")
  shift
done
[ "${1:-}" = -- ] || { echo "usage: needs.sh NEED... -- COMMAND..." >&2; exit 2; }
shift
if [ ${#missing[@]} -gt 0 ]; then
  described=()
  for need in "${missing[@]}"; do
    case $need in
      root) described+=("root or sudo without a password") ;;
      git-checkout:*)
        if on_path git; then described+=("a git checkout of the source"); else described+=("git (package git)"); fi ;;
      *) described+=("$need (package $(package_of "$need"))") ;;
    esac
  done
  line=$(printf '%s, ' "${described[@]}")
  if [ "${CALC_REQUIRE_ALL:-0}" = 1 ]; then
    echo "FAILED: this machine lacks ${line%, }, which the test command must have installed" >&2
    exit 1
  fi
  echo "skipped: this test needs ${line%, }"
  exit 77
fi
exec "$@"
