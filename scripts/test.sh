#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the formatting, builds everything in the normal and the
# sanitizer build, runs every test in both (none may skip), builds and tests as a packager
# does on a machine without the test tools, checks that the README's commands do not rebuild
# each other, and fuzzes the engine for 60 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "== formatting"
find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
# Every tool is installed here, so a test that would skip for want of one fails instead.
export CALC_REQUIRE_ALL=1
build_and_test() {
  echo "== $1 build"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  echo "== $1 tests"
  ctest --preset "$1" | tee "build/$1-tests.log"
  ! grep -q "tests did not run" "build/$1-tests.log" || { echo "test: some tests were skipped" >&2; exit 1; }
}
build_and_test default
echo "== a packager's build with the tests on, the test tools hidden"
bash scripts/check_without_test_tools.sh
echo "== the run and package commands' release build, before and after dpkg-dev"
bash scripts/check_no_rebuild.sh
echo "== fuzzer, 60 s"
bash scripts/fuzz.sh 60
build_and_test sanitize
