#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running need, builds the calculator without its tests and starts
# it. A second run installs and rebuilds nothing that is up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --run
echo "run: configuring build/run"
cmake --preset run >/dev/null
echo "run: building"
cmake --build --preset run
exec ./build/run/calculator "$@"
