#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# How long each of N keys takes, from XTest to the display's change as pyatspi reads it: Escape,
# then N digits one at a time. Prints the milliseconds, their median and the slowest.
#   key_latency.py N NAME
import statistics
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

count, name = int(sys.argv[1]), sys.argv[2]


def display():
    for _ in range(100):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "calculator" and app.get_child_count() > 0:
                frame = app.get_child_at_index(0)
                for j in range(frame.get_child_count()):
                    child = frame.get_child_at_index(j)
                    if child is not None and child.get_name() == "Display":
                        return child
        time.sleep(0.1)
    print("FAIL: no display on the accessibility bus", flush=True)
    sys.exit(1)


shown = display()
text = lambda: Atspi.Text.get_text(shown, 0, -1)  # noqa: E731


def key(keysym, changed):
    before = text()
    started = time.monotonic()
    subprocess.run(["xdotool", "key", keysym], check=True, timeout=10)
    while time.monotonic() - started < 10:
        now = text()
        if changed(before, now):
            return (time.monotonic() - started) * 1000
        time.sleep(0.002)
    return 10000.0


key("Escape", lambda before, now: now == "0" or before == "0")
times = [key(str(1 + n % 9), lambda before, now: now != before) for n in range(count)]
print(f"{name}: {' '.join(f'{t:.0f}' for t in times)} ms; median {statistics.median(times):.0f}, "
      f"slowest {max(times):.0f}", flush=True)
