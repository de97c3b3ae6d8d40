#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the display's characters are, as a screen reader asks, against what the window draws:
# each character's box (GetCharacterExtents, in screen and window coordinates) holds that
# character's ink, rows and columns, in the window's pixels (xdrive ppm); GetBoundedRanges for
# a box in window coordinates gives the characters inside it, which the same numbers read as
# screen coordinates do not; the attribute run at the last character holds it. GetBoundedRanges
# is called over D-Bus directly: libatspi 2.46 cannot read its reply.
#   atspi_text_boxes.py XDRIVE
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

xdrive = sys.argv[1]
failures = []
SCREEN, WINDOW = 0, 1


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (": " + detail if detail else ""), flush=True)
    if not ok:
        failures.append(what)


def find(name):
    for _ in range(150):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "calculator" and app.childCount > 0:
                frame = app[0]
                if name is None:
                    return frame
                for child in frame:
                    if child is not None and child.name == name:
                        return child
        time.sleep(0.1)
    print(f"FAIL: no {name or 'frame'} on the accessibility bus", flush=True)
    sys.exit(1)


frame, display = find(None), find("Display")
# Away from the screen's corner, so that window and screen coordinates differ.
subprocess.run(["xdotool", "search", "--name", "^Calculator$", "windowmove", "--sync", "170", "120", "windowfocus",
                "--sync", "key", "--delay", "50", "Escape", "1", "2", "KP_Multiply", "3"], check=True, timeout=20)
text = display.queryText()
for _ in range(40):
    if text.getText(0, -1) == "12\u00d73":
        break
    time.sleep(0.05)
shown = text.getText(0, -1)
check("the display shows 12\u00d73", shown == "12\u00d73", shown)

# The window's pixels; the frame's corner on the screen, which the capture starts at.
ppm = subprocess.run([xdrive, "Calculator", "ppm"], check=True, capture_output=True, timeout=20).stdout
header = ppm.split(b"\n", 3)
width, height = map(int, header[1].split())
pixels = header[3]
corner = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
display_box = display.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def ink(x, y):  # dark enough to be the text's, inside the capture
    if not (0 <= x < width and 0 <= y < height):
        return False
    i = 3 * (y * width + x)
    return sum(pixels[i:i + 3]) < 3 * 128


# The display's ink, by column and row, inside its bevel (3 pixels) and right of the "?" key
# that sits on it, in window pixels.
help_box = find("help").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
left = max(display_box.x, help_box.x + help_box.width) - corner.x + 3
top = display_box.y - corner.y + 3
right = display_box.x - corner.x + display_box.width - 3
bottom = top + display_box.height - 6
columns = [x for x in range(left, right) if any(ink(x, y) for y in range(top, bottom))]
rows = [y for y in range(top, bottom) if any(ink(x, y) for x in range(left, right))]
check("the display's text is drawn", len(columns) > 10 and len(rows) > 5, f"{len(columns)} columns, {len(rows)} rows")
boxes = [text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS) for i in range(4)]
for i, (bx, by, bw, bh) in enumerate(boxes):
    x0, y0 = bx - corner.x, by - corner.y
    own = [x for x in columns if x0 <= x < x0 + bw]
    own_rows = [y for y in range(top, bottom) if any(ink(x, y) for x in own)]
    check(f"character {i} ({shown[i:i + 1]}): its box holds its ink",
          own and own_rows and y0 <= min(own_rows) and max(own_rows) < y0 + bh and
          not any(ink(x0 - 1, y) and ink(x0, y) for y in own_rows),
          f"box x {x0}..{x0 + bw - 1}, y {y0}..{y0 + bh - 1}; ink rows {own_rows[:1]}..{own_rows[-1:]}")
covered = [x for x in columns if any(bx - corner.x <= x < bx - corner.x + bw for bx, _, bw, _ in boxes)]
check("every inked column of the display lies in a character's box", covered == columns,
      f"{len(columns) - len(covered)} columns outside: {sorted(set(columns) - set(covered))}")
in_window = [text.getCharacterExtents(i, pyatspi.WINDOW_COORDS) for i in range(4)]
check("in window coordinates, each box less the frame's corner",
      all(tuple(w)[:2] == (s[0] - corner.x, s[1] - corner.y) and tuple(w)[2:] == tuple(s)[2:]
          for w, s in zip(in_window, boxes)), f"{[tuple(b) for b in in_window]}")

start, end = text.getAttributeRun(3, True)[1:3]
check("the attribute run at the last character holds it", start <= 3 < end, f"{start}..{end}")

# GetBoundedRanges, as AT-SPI declares it: (x, y, width, height, coordinate type, clip x, clip y).
session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                            GLib.VariantType("(s)"), 0, 2000, None).unpack()[0]
bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


def bounded(x, y, w, h, coords):
    reply = bus.call_sync(display.app.bus_name, display.path, "org.a11y.atspi.Text", "GetBoundedRanges",
                          GLib.Variant("(iiiiuuu)", (x, y, w, h, coords, 0, 0)), None, 0, 5000, None)
    return "".join(r[2] for r in reply.unpack()[0])


wx, wy, ww, wh = in_window[3]
check("GetBoundedRanges of the last character's box in window coordinates gives it",
      bounded(wx, wy, ww, wh, WINDOW) == "3", bounded(wx, wy, ww, wh, WINDOW))
whole = tuple(display.queryComponent().getExtents(pyatspi.WINDOW_COORDS))
check("GetBoundedRanges of the display's box in window coordinates gives the whole text",
      bounded(*whole, WINDOW) == "12\u00d73", bounded(*whole, WINDOW))
check("the same numbers as screen coordinates lie off the display: nothing",
      bounded(wx, wy, ww, wh, SCREEN) == "", bounded(wx, wy, ww, wh, SCREEN))
sx, sy, sw, sh = boxes[0]
check("GetBoundedRanges of the first character's box in screen coordinates gives it",
      bounded(sx, sy, sw, sh, SCREEN) == "1", bounded(sx, sy, sw, sh, SCREEN))
sys.exit(1 if failures else 0)
