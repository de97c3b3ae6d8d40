#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the formatting, builds everything in the normal and the
# sanitizer build, runs every test in both, and fuzzes the engine for 60 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "== formatting"
find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
build_and_test() {
  echo "== $1 build"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  echo "== $1 tests"
  ctest --preset "$1"
}
build_and_test default
echo "== fuzzer, 60 s"
bash scripts/fuzz.sh 60
build_and_test sanitize
