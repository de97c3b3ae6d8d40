#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The engine and the dispatcher stand without Qt: their sources include no Qt header, their
# targets link no Qt library, and a program made of them alone runs without loading one. The
# window knows the engine but not the dispatcher. The process's room (src/app: standard
# streams, start-up messages and main) is known to none of them, and knows no window but
# through main. The desktop adapters (src/desktop) know none of the window, the dispatcher
# and the process.
#   layering_test.sh SOURCE_DIR PROBE "ENGINE_LINKS" "EVALUATION_LINKS" "GUI_LINKS"
set -euo pipefail
src=$1 probe=$2 engine_links=$3 evaluation_links=$4 gui_links=$5
fail=0
for dir in engine evaluation numbers mathlib; do
  if grep -rnE '#\s*include\s*[<"](Q[A-Za-z]|qt|Qt)' "$src/src/$dir"; then
    echo "src/$dir includes a Qt header" >&2
    fail=1
  fi
done
for links in "calc_engine:$engine_links" "calc_evaluation:$evaluation_links"; do
  if grep -qi 'qt' <<< "${links#*:}"; then
    echo "${links%%:*} links ${links#*:}" >&2
    fail=1
  fi
done
if grep -q 'calc_evaluation' <<< "$gui_links" || grep -rn '#include "evaluation/' "$src/src/gui"; then
  echo "the window depends on the dispatcher" >&2
  fail=1
fi
if grep -rn '#include "app/' "$src/src/gui" "$src/src/engine" "$src/src/evaluation" "$src/src/numbers" "$src/src/mathlib" ||
   grep -q 'calc_app' <<< "$gui_links"; then
  echo "a library depends on the process's room" >&2
  fail=1
fi
if grep -n '#include "gui/\|#include "evaluation/' "$src/src/app/startup.cpp" "$src/src/app/standard_streams.cpp"; then
  echo "the process's helpers know the window or the dispatcher" >&2
  fail=1
fi
# The desktop adapters know nothing of the window, the dispatcher or the process; the window
# uses them and no longer knows which platform reads the clipboard.
if grep -rnE '#include "(gui|evaluation|app)/' "$src/src/desktop"; then
  echo "a desktop adapter includes the window's, the dispatcher's or the process's headers" >&2
  fail=1
fi
if grep -rn 'platformName\|QX11Application\|wl_display' "$src/src/gui"; then
  echo "the window picks the platform's adapters itself" >&2
  fail=1
fi
if ldd "$probe" | grep -i 'libqt'; then
  echo "the probe loads a Qt library" >&2
  fail=1
fi
"$probe" || { echo "the probe did not compute 12 × 3" >&2; fail=1; }
exit "$fail"
