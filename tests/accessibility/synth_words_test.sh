#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# synth_words_check.py in a folder of its own, removed afterwards.
#   synth_words_test.sh REPLAY [SEED]
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout 240 /usr/bin/python3 "$(dirname "$0")/synth_words_check.py" "$1" "$work" ${2:+"$2"}
