#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running calculator through the AT-SPI bus, as a screen reader does, from a
# separate process: roles, names and states; presses keys through their actions and reads
# the display; Tab's focus event; the help box; what review and "where am I" ask (the text's
# lines, words, characters and their extents in screen and window coordinates).
#   atspi_check.py
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (": " + detail if detail else ""))
    if not ok:
        failures.append(what)


def find_app():
    for _ in range(150):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "calculator":
                return app
        time.sleep(0.1)
    return None


def descendants(acc):
    for child in acc:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def display_text(display, expected=None):
    # The display is refreshed 20 ms after the last key; wait up to 2 s for `expected`.
    for _ in range(40):
        time.sleep(0.05)
        text = display.queryText()
        shown = text.getText(0, text.characterCount)
        if expected is None or shown == expected:
            break
    return shown


app = find_app()
check("the application is on the bus", app is not None)
if app is None:
    sys.exit(1)
frame = app[0]
check("the main window is a frame named Calculator",
      frame.getRole() == pyatspi.ROLE_FRAME and frame.name == "Calculator", f"{frame.getRoleName()} '{frame.name}'")
by_name = {c.name: c for c in descendants(frame)}
display = by_name.get("Display")
check("the display is static text named Display", display is not None and display.getRole() == pyatspi.ROLE_LABEL,
      display.getRoleName() if display is not None else "")
states = display.getState()
check("the display is read-only and not editable",
      not states.contains(pyatspi.STATE_EDITABLE) and states.contains(pyatspi.STATE_READ_ONLY))
shown = display_text(display, "0")
check("the display's text is the display text", shown == "0", shown)

names = ["seven", "eight", "nine", "backspace", "clear", "four", "five", "six", "square", "square root", "one",
         "two", "three", "x to the power n", "nth root of x", "zero", "decimal point", "modulo", "factorial", "divide", "multiply",
         "minus", "plus", "equals", "help"]
for name in names:
    key = by_name.get(name)
    ok = key is not None and key.getRole() == pyatspi.ROLE_PUSH_BUTTON and key.getState().contains(
        pyatspi.STATE_FOCUSABLE)
    check(f"'{name}' is a focusable push button", ok)


def press(name):
    action = by_name[name].queryAction()
    action.doAction(0)


def run_loop_while(action, ms):
    """Runs `action` inside a GLib main loop that lasts `ms`, so that events are delivered."""
    loop = GLib.MainLoop()
    GLib.timeout_add(50, lambda: (action(), False)[1])
    GLib.timeout_add(ms, loop.quit)
    loop.run()


# Each refresh tells a screen reader that the display's text changed.
text_changes = []


def on_text_changed(event):
    if event.source is not None and event.source.name == "Display":
        text_changes.append(event.type)


pyatspi.Registry.registerEventListener(on_text_changed, "object:text-changed")
run_loop_while(lambda: [press(name) for name in ["seven", "multiply", "six", "equals"]], 1500)
pyatspi.Registry.deregisterEventListener(on_text_changed, "object:text-changed")
check("refreshes send text-changed events", len(text_changes) > 0, f"{len(text_changes)} events")
shown = display_text(display, "42")
check("7 × 6 = pressed through the actions shows 42", shown == "42", shown)

# Tab gives the first key the focus, and a screen reader hears of it.
focused = []


def on_focus(event):
    if event.detail1 == 1:
        focused.append(event.source.name)


loop = GLib.MainLoop()
pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")


def send_tab():
    subprocess.run(["xdotool", "search", "--name", "^Calculator$", "windowfocus", "--sync", "key", "Tab"],
                   check=False, timeout=30)
    return False


GLib.timeout_add(300, send_tab)
GLib.timeout_add(2500, loop.quit)
loop.run()
pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
check("Tab's focus event names the first key", "seven" in focused, str(focused))


def alerts():
    # A help box that is closing may leave the application's child list a moment after its
    # object is gone; such a child counts as closed.
    found = []
    for child in app:
        try:
            if child is not None and child.getRole() == pyatspi.ROLE_ALERT:
                found.append(child)
        except GLib.GError:
            pass
    return found


def wait_until_closed():
    # While a help box is open nothing behind it acts; wait up to 5 s for it to go.
    for _ in range(50):
        if not alerts():
            return
        time.sleep(0.1)


# The help box is an alert whose text is the help text.
GLib.timeout_add(100, lambda: (press("help"), False)[1])
alert = None
for _ in range(50):
    alert = next(iter(alerts()), None)
    if alert is not None:
        break
    time.sleep(0.1)
    GLib.MainContext.default().iteration(False)
check("'?' opens an alert", alert is not None)
if alert is not None:
    texts = " ".join(d.name for d in descendants(alert)) + " " + alert.name + " " + alert.description
    check("the alert holds the help text", "Basic Calculations" in texts and "factorial button" in texts)
    ok_button = next((d for d in descendants(alert) if d.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)
    if ok_button is not None:
        ok_button.queryAction().doAction(0)

# Other programs act as a person would, no faster than the window allows. First the help box
# above must be gone: while it is open, nothing behind it acts.
wait_until_closed()
press("clear")
press("one")
press("one")
shown = display_text(display, "11")
check("'one, one' with no gap shows 11", shown == "11", shown)
press("clear")
for name in ["two", "multiply", "three", "multiply", "two", "equals"]:
    press(name)
    time.sleep(0.03)
shown = display_text(display, "12")
check("2 × 3 × 2 = with 30 ms gaps shows 12", shown == "12", shown)

try:
    refused = not display.queryEditableText().setTextContents("HACKED 9999")
except Exception:  # the display has no editable-text interface at all
    refused = True
shown = display_text(display)
check("setTextContents on the display is refused and changes nothing", refused and shown == "12", shown)


def press_help_twice_and_seven():
    press("help")
    time.sleep(0.15)
    press("help")
    press("seven")


GLib.timeout_add(100, lambda: (press_help_twice_and_seven(), False)[1])
for _ in range(30):
    GLib.MainContext.default().iteration(False)
    time.sleep(0.1)
open_alerts = alerts()
check("'?' pressed twice 150 ms apart opens one help box", len(open_alerts) == 1, f"{len(open_alerts)} boxes")
shown = display_text(display)
check("a key pressed while the help box is open does nothing", shown == "12", shown)
for alert in open_alerts:
    ok_button = next((d for d in descendants(alert) if d.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)
    if ok_button is not None:
        ok_button.queryAction().doAction(0)
wait_until_closed()
press("seven")
shown = display_text(display, "7")
check("the window is alive: after the box, seven shows 7", shown == "7", shown)


# What a screen reader's review commands and "where am I" ask, read through pyatspi as Orca
# reads it, with the window away from the screen's corner so that window and screen
# coordinates differ.
subprocess.run(["xdotool", "search", "--name", "^Calculator$", "windowmove", "--sync", "130", "90"], check=False,
               timeout=30)
time.sleep(0.5)
for name in ["clear", "one", "two", "multiply", "three"]:
    press(name)
shown = display_text(display, "12\u00d73")
check("1 2 × 3 shows 12×3", shown == "12\u00d73", shown)


class Box:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height


def inside(inner, outer):
    return (inner.x >= outer.x and inner.y >= outer.y and inner.x + inner.width <= outer.x + outer.width and
            inner.y + inner.height <= outer.y + outer.height and inner.width > 0 and inner.height > 0)


SCREEN, WINDOW = pyatspi.DESKTOP_COORDS, pyatspi.WINDOW_COORDS
frame_box = frame.queryComponent().getExtents(SCREEN)
check("the frame's extents are where the window was moved", (frame_box.x, frame_box.y) == (130, 90),
      f"{frame_box.x},{frame_box.y}")
display_box = display.queryComponent().getExtents(SCREEN)
display_in_window = display.queryComponent().getExtents(WINDOW)
check("the display lies inside the frame", inside(display_box, frame_box))
check("the display's window coordinates are its screen coordinates less the frame's corner",
      (display_in_window.x, display_in_window.y) == (display_box.x - frame_box.x, display_box.y - frame_box.y))
text = display.queryText()
check("characterCount and getText", text.characterCount == 4 and text.getText(0, -1) == "12\u00d73")
check("the caret is within the text", 0 <= text.caretOffset <= 4, str(text.caretOffset))
line = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
check("the line at offset 0 is the whole text", (line[0], line[1], line[2]) == ("12\u00d73", 0, 4), str(line))
word = text.getTextAtOffset(1, pyatspi.TEXT_BOUNDARY_WORD_START)
check("the word at offset 1 is within the text", word[0] != "" and word[0] in "12\u00d73", str(word))
char = text.getTextAtOffset(3, pyatspi.TEXT_BOUNDARY_CHAR)
check("the character at offset 3 is 3", (char[0], char[1], char[2]) == ("3", 3, 4), str(char))
boxes = [text.getCharacterExtents(i, SCREEN) for i in range(4)]
check("every character lies inside the display, left to right",
      all(inside(Box(*b), display_box) for b in boxes) and
      all(boxes[i][0] < boxes[i + 1][0] for i in range(3)), str(boxes))
for coords, name, corner in ((SCREEN, "screen", (0, 0)), (WINDOW, "window", (frame_box.x, frame_box.y))):
    whole = text.getRangeExtents(0, 4, coords)
    first = text.getRangeExtents(0, 1, coords)
    last = text.getRangeExtents(3, 4, coords)
    x0, y0 = boxes[0][0] - corner[0], boxes[0][1] - corner[1]
    check(f"getRangeExtents in {name} coordinates: the first character's box, and the whole text's",
          tuple(first) == (x0, y0, boxes[0][2], boxes[0][3]) and whole[0] == x0 and
          whole[0] + whole[2] == last[0] + last[2] and tuple(last)[:2] == (boxes[3][0] - corner[0],
                                                                           boxes[3][1] - corner[1]),
          f"whole {tuple(whole)}, first {tuple(first)}, last {tuple(last)}, characters {boxes}")
check("getRangeExtents of an empty range is empty", tuple(text.getRangeExtents(2, 2, SCREEN))[2:] == (0, 0),
      str(tuple(text.getRangeExtents(2, 2, SCREEN))))
# (GetBoundedRanges is left out here: libatspi 2.46 crashes reading the a(iisv) that AT-SPI
# declares for it, whoever answers; the accessibility fuzzer checks that reply's signature.)
one = by_name["one"]
one_box = one.queryComponent().getExtents(SCREEN)
check("a key: name, role, a box inside the frame, its action",
      one.name == "one" and one.getRole() == pyatspi.ROLE_PUSH_BUTTON and inside(one_box, frame_box) and
      one.queryAction().nActions >= 1 and one.getIndexInParent() >= 0 and one.parent is not None,
      f"{one.name} {one.getRoleName()} {one_box}")
check("the frame's name is the window title", frame.name == "Calculator" and frame.parent == app)

# A screen reader may take a key for itself: one that answers after 200 ms (slower than Qt
# 6.4's own bridge waits) consumes 8, and 8 never reaches the calculator; the keys around it do.
consumed = []


def consume_eight(event):
    if event.event_string != "8":
        return False
    time.sleep(0.2)
    consumed.append(event.type)
    return True


key_kinds = (pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT)
pyatspi.Registry.registerKeystrokeListener(consume_eight, mask=pyatspi.allModifiers(), kind=key_kinds,
                                           synchronous=True, preemptive=True)
run_loop_while(lambda: subprocess.Popen(["xdotool", "search", "--name", "^Calculator$", "windowfocus", "--sync",
                                         "key", "--delay", "100", "Escape", "5", "8", "9"]), 3000)
pyatspi.Registry.deregisterKeystrokeListener(consume_eight, mask=pyatspi.allModifiers(), kind=key_kinds)
shown = display_text(display, "59")
check("a key a screen reader consumes after 200 ms never reaches the calculator", shown == "59" and consumed,
      f"shows '{shown}', {len(consumed)} key events consumed")

# The help box opened through its action while a key has the focus gives the focus back to
# that key when it closes, not to "?".
four = by_name["four"]
four.queryComponent().grabFocus()
for _ in range(20):
    if four.getState().contains(pyatspi.STATE_FOCUSED):
        break
    time.sleep(0.05)
GLib.timeout_add(100, lambda: (press("help"), False)[1])
alert = None
for _ in range(50):
    GLib.MainContext.default().iteration(False)
    alert = next(iter(alerts()), None)
    if alert is not None:
        break
    time.sleep(0.1)
if alert is not None:
    ok_button = next((d for d in descendants(alert) if d.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)
    if ok_button is not None:
        ok_button.queryAction().doAction(0)
wait_until_closed()
for _ in range(20):
    if four.getState().contains(pyatspi.STATE_FOCUSED):
        break
    time.sleep(0.05)
check("after the help box opened through its action, the key that had the focus has it again",
      alert is not None and four.getState().contains(pyatspi.STATE_FOCUSED),
      "no box" if alert is None else f"help focused: {by_name['help'].getState().contains(pyatspi.STATE_FOCUSED)}")

sys.exit(1 if failures else 0)
