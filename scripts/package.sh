#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and packaging need (not the test tools), builds the release without
# its tests in build/run, as run.sh does, and makes the Debian package in build/package.
# Two runs of one commit, in any folders, under any umask and time zone, give the same file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --package
echo "package: configuring build/run"
cmake --preset run >/dev/null
echo "package: building"
cmake --build --preset run
echo "package: making the Debian package"
# The package's own members (debian-binary, control.tar, data.tar) take their modes from the
# umask; a package build sets it as dpkg-buildpackage does.
umask 022
rm -rf build/package
cpack -G DEB --config build/run/CPackConfig.cmake -B build/package >/dev/null
rm -rf build/package/_CPack_Packages
ls build/package/*.deb
