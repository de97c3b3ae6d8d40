#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A screen reader's keystroke listener, registered through pyatspi for every modifier state as
# a screen reader does: told of every key before the window acts on it. It consumes KP_Divide,
# which the bursts never type, as a screen reader consumes its own commands, and lets every
# other key go on to the window. It prints each pressed key's name, a line each, and runs until
# killed.
#   keystroke_listener.py
import pyatspi
from gi.repository import GLib  # noqa: F401 (pyatspi's main loop)


KP_DIVIDE = 0xFFAF


def on_key(event):
    if event.type == pyatspi.KEY_PRESSED_EVENT:
        print(event.event_string, flush=True)
    return event.id == KP_DIVIDE


pyatspi.Registry.registerKeystrokeListener(on_key, mask=list(pyatspi.allModifiers()),
                                           kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
                                           synchronous=True, preemptive=True)
print("listening", flush=True)
pyatspi.Registry.start()
