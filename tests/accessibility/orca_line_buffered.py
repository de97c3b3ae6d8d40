#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Debian's Orca with its debug file written line by line, so that a test reads each
# spoken line as soon as Orca speaks it (Orca's own file is block-buffered).
#   orca_line_buffered.py DEBUG_FILE
import builtins
import ctypes
import runpy
import sys

debug_file = sys.argv[1]
real_open = builtins.open


def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return real_open(file, mode, buffering=1, encoding="utf-8")
    return real_open(file, mode, *args, **kwargs)


builtins.open = open_line_buffered
# Named as Orca is, so that Orca and the test see this instance as the running Orca.
ctypes.CDLL(None).prctl(15, b"orca", 0, 0, 0)  # PR_SET_NAME
sys.argv = ["/usr/bin/orca", "--debug-file", debug_file]
runpy.run_path("/usr/bin/orca", run_name="__main__")
