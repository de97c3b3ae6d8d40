#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Generated calls on the accessibility bus, as any program there may make them: walks the
# running calculator's accessible tree and calls every method of every interface that each
# object's introspection names, with arguments drawn from a fixed seed (the extremes of their
# types, the text's length and one past it, ordinary and random values), mixed with Press
# actions on the keys, "?" and the help box's button. After every call: the call was answered
# within 1 s, with the out-arguments its method declares (what a caller's library can read); the
# window answers _NET_WM_PING within 1 s; the display's text is what the keys
# pressed so far give when typed into the replay harness (nothing else changes it, and nothing
# acts while the help box is open); at most one help box; the program still runs.
#   atspi_fuzz.py PID REPLAY XDRIVE [STEPS [SEED]]
import os
import random
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

from gi.repository import Gio, GLib

pid, replay, xdrive = int(sys.argv[1]), sys.argv[2], sys.argv[3]
steps = int(sys.argv[4]) if len(sys.argv) > 4 else 3000
seed = int(sys.argv[5]) if len(sys.argv) > 5 else 20261221
print(f"seed {seed}, {steps} steps (atspi_fuzz.py PID REPLAY XDRIVE {steps} {seed} replays them)", flush=True)
rng = random.Random(seed)

session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                            GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None,
    None)
ROOT = "/org/a11y/atspi/accessible/root"
LABELS = {"seven": "7", "eight": "8", "nine": "9", "backspace": "\u232b", "clear": "CE", "four": "4", "five": "5",
          "six": "6", "square": "x\u00b2", "square root": "\u221a", "one": "1", "two": "2", "three": "3",
          "x to the power n": "x\u207f", "nth root of x": "\u207f\u221a", "zero": "0", "decimal point": ".",
          "modulo": "mod", "factorial": "x!", "divide": "\u00f7", "multiply": "\u00d7", "minus": "-", "plus": "+",
          "equals": "=", "help": "?"}
# Calls that move or resize the window are left out: a new size may shorten the shown text.
LEFT_OUT = {("org.a11y.atspi.Component", m) for m in ("SetExtents", "SetPosition", "SetSize")}
LEFT_OUT |= {("org.a11y.atspi.Action", "DoAction")}  # presses are steps of their own, below


def fail(what):
    print(f"FAIL at seed {seed}: {what}", flush=True)
    sys.exit(1)


def find_app_name():
    for _ in range(150):
        registry = bus.call_sync("org.a11y.atspi.Registry", ROOT, "org.a11y.atspi.Accessible", "GetChildren", None,
                                 None, Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        for name, path in registry:
            try:
                owner = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                      "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), None,
                                      Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
            except GLib.Error:
                continue
            if owner == pid:
                return name
        time.sleep(0.1)
    fail("the calculator is not on the accessibility bus")


app = find_app_name()


# (interface, method) -> the signature of its reply, "(...)" of the out-arguments its
# introspection declares.
REPLIES = {}
last_reply = [None]  # the signature of the last call's reply, as it came


def call(path, interface, method, signature, args, timeout_ms=1000):
    """The call's answer (or its error text) and how long it took."""
    started = time.monotonic()
    last_reply[0] = None
    try:
        value = bus.call_sync(app, path, interface, method, GLib.Variant(f"({signature})", tuple(args)) if signature
                              else None, None, Gio.DBusCallFlags.NONE, timeout_ms, None)
        last_reply[0] = value.get_type_string() if value is not None else "()"
        answer = value.unpack() if value is not None else ()
    except GLib.Error as error:
        answer = error
    return answer, time.monotonic() - started


def unanswered(answer):
    return isinstance(answer, GLib.Error) and ("Timeout" in answer.message or "NoReply" in answer.message or
                                               "timed out" in answer.message or "Did not receive a reply" in answer.message)


def children(path):
    answer, _ = call(path, "org.a11y.atspi.Accessible", "GetChildren", "", [], 5000)
    return [] if isinstance(answer, GLib.Error) else [p for _, p in answer[0]]


def prop(path, interface, name):
    answer, _ = call(path, "org.freedesktop.DBus.Properties", "Get", "ss", [interface, name], 5000)
    return None if isinstance(answer, GLib.Error) else answer[0]


def methods_of(path):
    """(interface, method, in-signature) for everything the object's introspection names."""
    answer, _ = call(path, "org.freedesktop.DBus.Introspectable", "Introspect", "", [], 5000)
    if isinstance(answer, GLib.Error):
        return []
    found = []
    for interface in ElementTree.fromstring(answer[0]).iter("interface"):
        for method in interface.iter("method"):
            signature = "".join(a.get("type") for a in method.iter("arg") if a.get("direction", "in") == "in")
            out = "".join(a.get("type") for a in method.iter("arg") if a.get("direction", "in") == "out")
            REPLIES[(interface.get("name"), method.get("name"))] = f"({out})"
            if (interface.get("name"), method.get("name")) not in LEFT_OUT:
                found.append((interface.get("name"), method.get("name"), signature))
    return found


def check_properties_set():
    """Properties.Set as D-Bus declares it, (ssv), of the application's Id (which the registry sets) is answered
    within 1 s and sets it; the Id is then set back to what it was. A value that is no int32, and a Set without
    its value, are refused."""
    app_id = prop(ROOT, "org.a11y.atspi.Application", "Id")
    if app_id is None:
        fail("the application has no Id property")
    for value in (app_id + 1, app_id):
        answer, _ = call(ROOT, "org.freedesktop.DBus.Properties", "Set", "ssv",
                         ["org.a11y.atspi.Application", "Id", GLib.Variant("i", value)], 1000)
        if isinstance(answer, GLib.Error):
            fail(f"Set(ssv) of the application's Id to {value} was not answered within 1 s: {answer.message}")
        if answer != () or last_reply[0] != "()":
            fail(f"Set(ssv) of the application's Id was answered with {last_reply[0]}, not ()")
        if prop(ROOT, "org.a11y.atspi.Application", "Id") != value:
            fail(f"Set(ssv) of the application's Id to {value} left it at {prop(ROOT, 'org.a11y.atspi.Application', 'Id')}")
    # A value of another type is refused and leaves the Id as it is (the bridge would read it as 0).
    for value in (GLib.Variant("s", "7"), GLib.Variant("u", 7), GLib.Variant("x", 7)):
        answer, _ = call(ROOT, "org.freedesktop.DBus.Properties", "Set", "ssv",
                         ["org.a11y.atspi.Application", "Id", value], 1000)
        if not (isinstance(answer, GLib.Error) and "InvalidArgs" in answer.message):
            fail(f"Set(ssv) of the application's Id to {value} ({value.get_type_string()}) was not refused: {answer}")
        if prop(ROOT, "org.a11y.atspi.Application", "Id") != app_id:
            fail(f"a refused Set of the application's Id to {value} changed it")
    answer, _ = call(ROOT, "org.freedesktop.DBus.Properties", "Set", "ss", ["org.a11y.atspi.Application", "Id"], 5000)
    if not (isinstance(answer, GLib.Error) and "takes (ssv)" in answer.message):
        fail(f"Set(ss), without its value, was not refused: {answer}")
    print("Properties.Set(ssv) of the Id is answered and sets it; another type and Set(ss) are refused", flush=True)


check_properties_set()


def walk():
    """Every object of the application: path -> (name, role, methods)."""
    objects, todo = {}, [ROOT]
    while todo:
        path = todo.pop()
        if path in objects or len(objects) > 500:
            continue
        role, _ = call(path, "org.a11y.atspi.Accessible", "GetRole", "", [], 5000)
        objects[path] = (prop(path, "org.a11y.atspi.Accessible", "Name"),
                         None if isinstance(role, GLib.Error) else role[0], methods_of(path))
        todo.extend(children(path))
    return objects


INT32 = [-2 ** 31, 2 ** 31 - 1, 0, -1, 1, 2, 5, 100, 10 ** 6]
UINT32 = [0, 1, 2, 3, 4, 2 ** 32 - 1, 2 ** 31]
STRINGS = ["", "x", "org.a11y.atspi.Text", "Name", "\u00d7" * 100, "a" * 5000]


def argument(rng, code, text_length):
    if code == "i":
        pool = INT32 + [text_length, text_length + 1, text_length - 1]
        return rng.choice(pool) if rng.random() < 0.8 else rng.randint(-2 ** 31, 2 ** 31 - 1)
    if code == "u":
        return rng.choice(UINT32) if rng.random() < 0.8 else rng.randint(0, 2 ** 32 - 1)
    if code == "n":
        return rng.choice([-2 ** 15, 2 ** 15 - 1, 0, -1])
    if code == "q":
        return rng.choice([0, 1, 2 ** 16 - 1])
    if code == "b":
        return rng.random() < 0.5
    if code == "d":
        return rng.choice([0.0, -1.0, 1e308, -1e308, 0.5])
    if code == "s":
        return rng.choice(STRINGS)
    return None


def edge_arguments(signature, nth, text_length):
    """The first two calls of each method: its integers at the ends of their types (the first
    the least, the rest the greatest), then at zero and one past the text."""
    values = []
    for index, code in enumerate(signature):
        if code == "i":
            values.append((-2 ** 31 if index == 0 else 2 ** 31 - 1) if nth == 0 else (0 if index == 0 else text_length + 1))
        elif code in "unq":
            values.append({"u": 2 ** 32 - 1, "n": -2 ** 15, "q": 2 ** 16 - 1}[code] if nth == 0 else 0)
        elif code == "s":
            values.append(STRINGS[-1] if nth == 0 else "")
        elif code == "b":
            values.append(nth == 0)
        elif code == "d":
            values.append(1e308 if nth == 0 else 0.0)
        else:
            values.append(None)
    return values


def display_text(path):
    answer, _ = call(path, "org.a11y.atspi.Text", "GetText", "ii", [0, -1], 2000)
    return None if isinstance(answer, GLib.Error) else answer[0]


def ping():
    result = subprocess.run([xdrive, "Calculator", "ping"], capture_output=True, timeout=10)
    return result.returncode == 0


objects = walk()
by_name = {name: path for path, (name, role, _) in objects.items() if name}
display = by_name.get("Display")
keys = [name for name in LABELS if name in by_name]
if display is None or len(keys) != len(LABELS):
    fail(f"the tree lacks the display or keys: {sorted(by_name)}")
ROLE_DIALOG, ROLE_ALERT, ROLE_PUSH_BUTTON = 16, 2, 43


def help_boxes():
    boxes = []
    for path in children(ROOT):
        role, _ = call(path, "org.a11y.atspi.Accessible", "GetRole", "", [], 2000)
        if not isinstance(role, GLib.Error) and role[0] in (ROLE_DIALOG, ROLE_ALERT):
            boxes.append(path)
    return boxes


# The plan, from the seed alone: calls and presses; the presses that act, for the harness.
plan, acting, box_open = [], [], False
for _ in range(steps):
    r = rng.random()
    if box_open and r < 0.1:
        plan.append(("close",))
        box_open = False
    elif r < 0.2:
        name = rng.choice(keys)
        plan.append(("press", name))
        if name == "help":
            box_open = True
        elif not box_open:
            acting.append(LABELS[name])
    else:
        plan.append(("call",))
if box_open:
    plan.append(("close",))
harness = subprocess.run([replay, "--whole"], input="\n".join(acting) + "\n", capture_output=True, text=True, timeout=120,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
# A failed key's diagnostic line comes before its display line.
expected_after = [line for line in harness.stdout.splitlines() if not line.startswith("Error during click handling")]
if len(expected_after) != len(acting):
    fail(f"the harness gave {len(expected_after)} displays for {len(acting)} keys")

expected, done, counts, box = "0", 0, {"calls": 0, "presses": 0, "errors": 0}, None
called = {}  # (object, method) -> calls so far
slowest = (0.0, "")
for step, entry in enumerate(plan):
    if entry[0] == "press":
        name = entry[1]
        answer, took = call(by_name[name], "org.a11y.atspi.Action", "DoAction", "i", [0])
        counts["presses"] += 1
        what = f"step {step}: press {name}"
        if name == "help" and box is None:
            for _ in range(50):
                boxes = help_boxes()
                if boxes:
                    box = boxes[0]
                    objects = walk()  # the box's objects too
                    break
                time.sleep(0.1)
            if box is None:
                fail(f"{what}: no help box opened")
        elif box is None and name != "help":
            expected = expected_after[done]
            done += 1
            for _ in range(100):
                if display_text(display) == expected:
                    break
                time.sleep(0.02)
        else:
            time.sleep(0.05)  # a press behind the box, which must change nothing
    elif entry[0] == "close":
        what = f"step {step}: close the help box"
        button = next((p for p, (n, role, _) in objects.items() if role == ROLE_PUSH_BUTTON and n not in LABELS and
                       p not in by_name.values()), None)
        if button is None:
            fail(f"{what}: the box has no button")
        answer, took = call(button, "org.a11y.atspi.Action", "DoAction", "i", [0])
        for _ in range(50):
            if not help_boxes():
                break
            time.sleep(0.1)
        box = None
        objects = walk()
    else:
        # Drawn at the step from the seed and the step's number, among the objects there now.
        # Methods not called yet come first, so that every method of every object gets its edge
        # arguments.
        rng_call = random.Random(seed * 1000003 + step)
        pairs = [(p, m) for p in sorted(objects) for m in objects[p][2]]
        fresh = [pair for pair in pairs if called.get(pair, 0) == 0]
        path, (interface, method, signature) = rng_call.choice(fresh or pairs)
        nth = called.get((path, (interface, method, signature)), 0)
        called[(path, (interface, method, signature))] = nth + 1
        if nth < 2:
            args = edge_arguments(signature, nth, len(expected))
        else:
            args = [argument(rng_call, code, len(expected)) for code in signature]
        if any(a is None for a in args):
            continue
        answer, took = call(path, interface, method, signature, args)
        counts["calls"] += 1
        counts["errors"] += isinstance(answer, GLib.Error)
        shown_args = ", ".join(repr(a)[:20] for a in args)
        what = f"step {step}: {interface}.{method}({shown_args}) on {objects[path][0] or path}"
        if unanswered(answer):
            fail(f"{what}: no answer within 1 s ({answer.message})")
        declared = REPLIES.get((interface, method))
        if not isinstance(answer, GLib.Error) and declared is not None and last_reply[0] != declared:
            fail(f"{what}: the reply's signature is {last_reply[0]}, the method declares {declared}")
    if took > 1.0:
        fail(f"{what}: answered after {took:.2f} s")
    if took > slowest[0]:
        slowest = (took, what)
    if not ping():
        fail(f"{what}: the window did not answer _NET_WM_PING within 1 s")
    try:
        os.kill(pid, 0)
    except OSError:
        fail(f"{what}: the calculator ended")
    shown = display_text(display)
    if shown != expected:
        fail(f"{what}: the display shows {shown!r}, the keys pressed give {expected!r}")
    if len(help_boxes()) > 1:
        fail(f"{what}: more than one help box")

print(f"ok: {counts['calls']} calls ({counts['errors']} answered with an error), {counts['presses']} presses, "
      f"{len(acting)} acting keys; display {expected!r}; slowest answer {slowest[0] * 1000:.0f} ms ({slowest[1]})")
