#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Orca started after the calculator, on a desktop where accessibility was off: within 2 s of
# Orca turning accessibility on, the calculator is on the accessibility bus, and every key is
# answered as if Orca had run from the start, its echo and the display's new text in words.
#   orca_late.py CALCULATOR ORCA_DEBUG_FILE CALCULATOR_STDERR   (under orca_test.sh, CALC_ORCA_LATE=1)
import os
import subprocess
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from orca_common import (BUTTON, Orca, accessibility_warnings, is_echo, keys, orca_started, said,  # noqa: E402
                         wait_for)

calc, debug_file, calc_err = sys.argv[1:4]
here = os.path.dirname(os.path.abspath(__file__))
failures = []
orca = Orca(debug_file)


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (": " + detail if detail else ""), flush=True)
    if not ok:
        failures.append(what)


session = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def accessibility_on():
    """org.a11y.Status as a toolkit reads it: IsEnabled or ScreenReaderEnabled."""
    on = False
    for name in ("IsEnabled", "ScreenReaderEnabled"):
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                                  GLib.Variant("(ss)", ("org.a11y.Status", name)), None, 0, 5000, None)
        on = on or reply.unpack()[0]
    return on


def on_the_bus():
    out = subprocess.run(["/usr/bin/python3", "-c", """
import pyatspi
d = pyatspi.Registry.getDesktop(0)
print(any(d.getChildAtIndex(i) is not None and d.getChildAtIndex(i).name == "calculator" for i in range(d.childCount)))
"""], capture_output=True, text=True, timeout=30).stdout
    return out.strip() == "True"


check("accessibility is off before Orca starts", not accessibility_on())
calculator = subprocess.Popen([calc], stdout=subprocess.DEVNULL, stderr=open(calc_err, "w"))
subprocess.run(["xdotool", "search", "--sync", "--name", "^Calculator$"], check=False, timeout=15,
               stdout=subprocess.DEVNULL)
time.sleep(1)
check("the calculator is not on the accessibility bus while accessibility is off", not on_the_bus())

orca_process = subprocess.Popen(["/usr/bin/python3", os.path.join(here, "orca_line_buffered.py"), debug_file],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
turned_on = None
appeared = None
end = time.monotonic() + 60
while time.monotonic() < end and appeared is None:
    now = time.monotonic()
    if turned_on is None and accessibility_on():
        turned_on = now
    if turned_on is not None and on_the_bus():
        appeared = time.monotonic()
    time.sleep(0.1)
check("Orca turned accessibility on", turned_on is not None)
late = None if appeared is None or turned_on is None else appeared - turned_on
check("the calculator is on the accessibility bus within 2 s of that", late is not None and late <= 2.0,
      "never" if late is None else f"after {late:.1f} s")
check("Orca is running", orca_started(orca))

# The window is given the focus as a desktop does: Orca sees it become active.
keys("Escape")
time.sleep(2)
before = len(orca.spoken())
keys("7", "plus", "2", "Return", "Tab")
wait_for(lambda: any(said(l) == "seven " + BUTTON for l in orca.spoken()[before:]))
time.sleep(1.0)
lines = orca.spoken()[before:]
heard = [said(l) for l in lines if not is_echo(l)]
echoes = [l for l in lines if is_echo(l)]
check("each key's new text is spoken, and the key with the focus named",
      heard == ["7", "7 plus", "7 plus 2", "9", "seven " + BUTTON], f"heard {heard}")
check("the keys are echoed", any(said(e) == "7" for e in echoes), f"echoes {echoes}")

warnings = accessibility_warnings(calc_err, orca)
check("no accessibility warning or key event error on standard error", not warnings, "; ".join(warnings[:3]))
calculator.terminate()
calculator.wait()
sys.exit(1 if failures else 0)
