#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running calculator through the AT-SPI bus, as a screen reader does, from a
# separate process: roles, names and states; presses keys through their actions and reads
# the display; Tab's focus event; the help box.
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
         "two", "three", "x to the power n", "n-th root of x", "zero", "decimal point", "modulo", "factorial", "divide", "multiply",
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

sys.exit(1 if failures else 0)
