#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A screen reader that answers a key after the calculator has stopped waiting for it: a
# keystroke listener that consumes 8 only after 700 ms (a key waits 500 ms). The key was given
# up on and has acted, in its turn: Escape 5 8 9 shows 589. One it consumes in time does not
# act: with the answer after 100 ms, the same keys show 59.
#   atspi_late_answer.py
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def find_display():
    for _ in range(150):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "calculator" and app.childCount > 0:
                for child in app[0]:
                    if child is not None and child.name == "Display":
                        return child
        time.sleep(0.1)
    print("FAIL: no display on the accessibility bus", flush=True)
    sys.exit(1)


display = find_display()
key_kinds = (pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT)
failures = 0
for delay, expected in ((0.7, "589"), (0.1, "59")):
    consumed = []

    def consume_eight(event):
        if event.event_string != "8":
            return False
        time.sleep(delay)
        consumed.append(event.type)
        return True

    pyatspi.Registry.registerKeystrokeListener(consume_eight, mask=pyatspi.allModifiers(), kind=key_kinds,
                                               synchronous=True, preemptive=True)
    loop = GLib.MainLoop()
    GLib.timeout_add(50, lambda: (subprocess.Popen(["xdotool", "search", "--name", "^Calculator$", "windowfocus",
                                                    "--sync", "key", "--delay", "100", "Escape", "5", "8", "9"]),
                                  False)[1])
    GLib.timeout_add(4000, loop.quit)
    loop.run()
    pyatspi.Registry.deregisterKeystrokeListener(consume_eight, mask=pyatspi.allModifiers(), kind=key_kinds)
    text = display.queryText()
    shown = text.getText(0, text.characterCount)
    ok = shown == expected and len(consumed) > 0
    print(("ok   " if ok else "FAIL ") + f"8 consumed after {delay * 1000:.0f} ms: shows '{shown}', "
          f"{len(consumed)} key events consumed", flush=True)
    failures += 0 if ok else 1
sys.exit(1 if failures else 0)
