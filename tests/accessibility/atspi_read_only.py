#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# No text of the calculator can be changed through the accessibility bus: every call of
# AT-SPI's EditableText interface that would change a text (SetTextContents, InsertText,
# DeleteText, CutText, PasteText) answers false, on every object, with arguments drawn from a
# printed seed, mixed with presses of digit keys; after each, the display shows what the keys
# pressed give, as pyatspi reads it.
#   atspi_read_only.py [STEPS [SEED]]
import random
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

steps = int(sys.argv[1]) if len(sys.argv) > 1 else 300
seed = int(sys.argv[2]) if len(sys.argv) > 2 else 20270103
print(f"seed {seed}, {steps} steps (atspi_read_only.py {steps} {seed} replays them)", flush=True)
rng = random.Random(seed)


def fail(what):
    print(f"FAIL: {what}", flush=True)
    sys.exit(1)


def find_app():
    for _ in range(100):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "calculator" and app.get_child_count() > 0:
                return app
        time.sleep(0.1)
    fail("no calculator on the accessibility bus")


def walk(node, found):
    found.append(node)
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, found)
    return found


# The window's lasting objects: its answers (notifications) come and go.
objects = [o for o in walk(find_app().get_child_at_index(0), []) if o.get_role() != Atspi.Role.NOTIFICATION]
display = next((o for o in objects if o.get_name() == "Display"), None)
digits = {name: str(n) for n, name in
          enumerate(["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"])}
keys = [o for o in objects if o.get_name() in digits and digits[o.get_name()] != "0"]
if display is None or len(keys) != 9:
    fail(f"the display or the digit keys are missing ({len(keys)} keys)")


def shown():
    return Atspi.Text.get_text(display, 0, -1)


def text_argument():
    return rng.choice(["", "99", "x" * rng.randint(1, 5000), "\u00d7\u221a\u232b", "1+1=", "\0"])


def position():
    return rng.choice([-1, 0, 1, 2, 100, 2 ** 31 - 1, -2 ** 31, rng.randint(-10, 30)])


calls = {
    "set_text_contents": lambda o: Atspi.EditableText.set_text_contents(o, text_argument()),
    "insert_text": lambda o: Atspi.EditableText.insert_text(o, position(), text_argument(), rng.randint(-1, 10)),
    "delete_text": lambda o: Atspi.EditableText.delete_text(o, position(), position()),
    "cut_text": lambda o: Atspi.EditableText.cut_text(o, position(), position()),
    "paste_text": lambda o: Atspi.EditableText.paste_text(o, position()),
}
# From a cleared display, whatever ran before.
clear = next((o for o in objects if o.get_name() == "clear"), None)
if clear is None:
    fail("no clear key")
Atspi.Action.do_action(clear, 0)
for _ in range(100):
    if shown() == "0":
        break
    time.sleep(0.01)
expected, answered_false, errors = "0", 0, 0
for step in range(steps):
    if rng.random() < 0.15 and len(expected) < 15:
        key = rng.choice(keys)
        Atspi.Action.do_action(key, 0)
        expected = digits[key.get_name()] if expected == "0" else expected + digits[key.get_name()]
        for _ in range(100):
            if shown() == expected:
                break
            time.sleep(0.01)
        what = f"step {step}: press {key.get_name()}"
    else:
        target = display if rng.random() < 0.5 else rng.choice(objects)
        method = rng.choice(sorted(calls))
        what = f"step {step}: {method} on {target.get_role_name()} {target.get_name()!r}"
        try:
            answer = calls[method](target)
        except GLib.Error:
            answer, errors = False, errors + 1  # refused with an error: nothing changed either
        if answer is not False:
            fail(f"{what}: answered {answer!r}, not false")
        answered_false += 1
    if shown() != expected:
        fail(f"{what}: the display shows {shown()!r}, the keys pressed give {expected!r}")
print(f"ok: {answered_false} changing calls answered false ({errors} with an error); display {expected!r}")
