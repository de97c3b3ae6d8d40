#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A generated session under Orca, from a fixed seed (printed): keys of the main keyboard and of
# the keypad with NumLock on, Tab, Shift+Tab, the arrows, Space, Backspace, Escape, pastes, the
# help box and the menu opened and closed. The real window is the model too: the replay harness
# plays each key as it is generated and says what the display then holds and which key has the
# focus. After each key, from what Orca spoke before the next:
# - a calculator key (typed, pressed with Space, a paste) is answered by the display's whole
#   text in words, once, whether it changed or not, and by nothing else;
# - a focus move by the name of the key that has the focus, and nothing else;
# - the menu by its first item; the help box by its text; closing either by where the user is;
# - every key is echoed;
# and nothing is spoken after the last key's answer. Then about 40 keys typed at 100 ms and 40
# at 60 ms a key: each thing Orca says is the answer of a key typed at or after the key whose
# answer it said before (it may skip answers, never give a key a later key's text or say one
# twice), and the last key's answer comes at the end.
#   orca_session.py CALCULATOR ORCA_DEBUG_FILE CALCULATOR_STDERR REPLAY [SEED [STEPS]]
import os
import random
import subprocess
import sys
import time

from orca_common import (BUTTON, ORCA_MAJOR, Orca, accessibility_warnings, is_echo, keys, orca_started, said,
                         start_calculator, wait_for)

calc, debug_file, calc_err, replay = sys.argv[1:5]
seed = int(sys.argv[5]) if len(sys.argv) > 5 else 20261221
steps = int(sys.argv[6]) if len(sys.argv) > 6 else 60
print(f"seed {seed}, {steps} keys", flush=True)
rng = random.Random(seed)
orca = Orca(debug_file)
failures = []
owners = []  # the clipboard's owner for the pastes

# The keypad's keys with NumLock on, by key code (xdotool would send a keysym with NumLock
# toggled around it), and the harness's names for them.
KEYPAD = {"KP_0": "90", "KP_1": "87", "KP_2": "88", "KP_3": "89", "KP_4": "83", "KP_5": "84", "KP_6": "85",
          "KP_7": "79", "KP_8": "80", "KP_9": "81", "KP_Decimal": "91", "KP_Add": "86", "KP_Subtract": "82",
          "KP_Multiply": "63", "KP_Divide": "106", "KP_Enter": "104"}
MAIN = ["plus", "minus", "asterisk", "slash", "Return", "period", "BackSpace", "Escape"]
UNBOUND = ["equal", "a", "F5"]  # keys the calculator does not take: echoed, nothing said
NOT_ECHOED = {"Left", "Right", "Up", "Down"}  # Orca's default: navigation keys are not echoed
if ORCA_MAJOR >= 48:
    # Orca 48 echoes no keypad key: their names (KP_1, KP_Add) are none of the kinds it echoes.
    NOT_ECHOED |= set(KEYPAD.values())
FOCUS = ["Tab", "ISO_Left_Tab", "Left", "Right", "Up", "Down"]
PASTES = ["12.5", "7", "not a number", "2*3", "-4"]


class Model:
    """The replay harness: the real window offscreen, one key line at a time."""

    def __init__(self):
        self.process = subprocess.Popen([replay, "--spoken", "--focus"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True,
                                        env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        self.text, self.focus = "0", ""

    def press(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        while True:
            out = self.process.stdout.readline()
            if not out:
                raise RuntimeError("the replay harness ended")
            if not out.startswith("Error during click handling"):
                break
        self.text, self.focus = out.rstrip("\n").split("\t")

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)


def fail(what):
    print("FAIL " + what, flush=True)
    failures.append(what)


def name_of(focus):
    return focus + " " + BUTTON


def heard_since(before):
    lines = orca.spoken()[before:]
    return [l for l in lines if is_echo(l)], [said(l) for l in lines if not is_echo(l)]


def plan_step(model):
    """The next action: (kind, real keys, harness lines, window its keys go to)."""
    r = rng.random()
    if r < 0.22:
        digit = str(rng.randrange(10))
        return ("calc", [digit], [f"<{digit}>"], "Calculator")
    if r < 0.36:
        name = rng.choice(MAIN)
        return ("calc", [name], [f"<{name}>"], "Calculator")
    if r < 0.38:
        name = rng.choice(UNBOUND)
        return ("none", [name], [f"<{name}>"], "Calculator")
    if r < 0.56:
        name = rng.choice(list(KEYPAD))
        return ("calc", [KEYPAD[name]], [f"<{name}>"], "Calculator")
    if r < 0.80:
        name = rng.choice(FOCUS)
        return ("focus", [name], [f"<{name}>"], "Calculator")
    if model.focus not in ("", "help"):
        return ("calc", ["space"], ["<space>"], "Calculator")
    return ("focus", ["Tab"], ["<Tab>"], "Calculator")


def run_step(number, model, step):
    kind = step[0]
    if kind == "paste":
        text = step[1]
        # xclip in the foreground, serving the text until the next paste's or the session's end
        # (in the background it would keep the test's output open after the session).
        for owner in owners:
            owner.kill()
        owners.append(subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"], stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True))
        owners[-1].stdin.write(text)
        owners[-1].stdin.close()
        time.sleep(0.3)  # it owns the clipboard
        model.press("clipboard:" + text)
        step = ("calc", ["ctrl+v"], ["<Control-v>"], "Calculator")
        kind = "calc"
        what = f"key {number}: paste {text!r}"
    else:
        what = f"key {number}: {' '.join(step[1])}"
    _, real, lines, window = step
    focus_before = model.focus
    for line in lines:
        model.press(line)
    before = len(orca.spoken())
    start = len(orca.text())
    keys(*real, window=window, pause=0)
    if kind == "calc":
        expected = [said(model.text)]
    elif kind == "focus":
        expected = [name_of(model.focus)] if model.focus != focus_before else []
    elif kind == "none":
        expected = []
    else:
        expected = None
    # Orca's answer comes about 0.1 s after the key; anything said twice or late within 0.7 s.
    if expected:
        wait_for(lambda: expected[-1] in heard_since(before)[1], 5)
    elif kind == "help_open":
        wait_for(lambda: "SPEECH OUTPUT: 'Basic Calculations\n" in orca.text()[start:], 10)
    elif kind == "menu_open":
        wait_for(lambda: any("Copy" in l for l in heard_since(before)[1]), 5)
    time.sleep(0.7)
    echoes, heard = heard_since(before)
    # Where the user is: the window (Orca names it by its title, alone or with its role) or the key.
    where = {"Calculator frame", "Calculator", name_of(model.focus)}
    if not echoes and not set(real) <= NOT_ECHOED:
        fail(f"{what}: no key echo (heard {heard})")
    elif expected is not None and heard != expected:
        fail(f"{what}: heard {heard}, expected {expected}")
    elif kind == "menu_open" and not any("Copy" in l for l in heard):
        fail(f"{what}: the menu's first item was not spoken (heard {heard})")
    elif kind == "help_open" and "SPEECH OUTPUT: 'Basic Calculations\n" not in orca.text()[start:]:
        fail(f"{what}: the help text was not spoken (heard {heard})")
    elif kind in ("menu_close", "help_close") and not (heard and set(heard) <= where):
        fail(f"{what}: heard {heard}, expected where the user is ({sorted(where)})")
    else:
        print(f"ok   {what}: {heard}", flush=True)


def fast_typing(model, gap_ms, count):
    names = [rng.choice([str(d) for d in range(10)] * 2 + MAIN) for _ in range(count)]
    answers = []
    for name in names:
        model.press(f"<{name}>")
        answers.append(model.text)
    what = f"{count} keys at {gap_ms} ms a key"
    before = len(orca.spoken())
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Calculator$", "windowfocus", "--sync"],
                   check=False, timeout=30, stdout=subprocess.DEVNULL)
    subprocess.run(["xdotool", "key", "--delay", str(gap_ms)] + names, check=False, timeout=60)
    wait_for(lambda: answers[-1] in heard_since(before)[1], 10)
    time.sleep(1.5)
    heard = heard_since(before)[1]
    at = 0  # the first key whose answer may come next
    for line in heard:
        while at < len(answers) and answers[at] != line:
            at += 1
        if at == len(answers):
            fail(f"{what} ({' '.join(names)}): heard {line!r}, which is no answer of a key after the one said "
                 f"before it (heard {heard}; answers {answers})")
            return
        at += 1
    if not heard or heard[-1] != answers[-1]:
        fail(f"{what}: the last key's answer {answers[-1]!r} did not come last (heard {heard})")
        return
    print(f"ok   {what}: {len(heard)} answers of {count} keys, the last {heard[-1]!r}", flush=True)


def main():
    if not orca_started(orca):
        fail("Orca is not running")
        return
    calculator = start_calculator(calc, calc_err, orca)
    model = Model()
    keys("Num_Lock")
    time.sleep(1)
    # A paste, the menu and the help box at least once each, at places the seed chooses.
    special = {rng.randrange(5, steps): "paste", rng.randrange(5, steps): "menu", rng.randrange(5, steps): "help"}
    number = 0
    for index in range(steps):
        chosen = special.get(index)
        if chosen == "paste":
            steps_now = [("paste", rng.choice(PASTES))]
        elif chosen == "menu":
            steps_now = [("menu_open", ["shift+F10"], [], "Calculator"), ("menu_close", ["Escape"], [], "Calculator")]
        elif chosen == "help":
            # "?" ends the focus chain: Shift+Tab reaches it from nothing focused, Tab from a key.
            direction = "ISO_Left_Tab" if model.focus == "" else "Tab"
            for _ in range(30):
                if model.focus == "help":
                    break
                number += 1
                run_step(number, model, ("focus", [direction], [f"<{direction}>"], "Calculator"))
            # In the harness the box is closed as soon as it opens.
            steps_now = [("help_open", ["space"], ["<space>"], "Calculator"), ("help_close", ["Escape"], [], "Help")]
        else:
            steps_now = [plan_step(model)]
        for step in steps_now:
            number += 1
            run_step(number, model, step)
    # Nothing is spoken after the last answer.
    before = len(orca.spoken())
    time.sleep(2)
    late = heard_since(before)[1]
    if late:
        fail(f"after the last key: heard {late}")
    for gap_ms in (100, 60):
        keys("Escape")
        model.press("<Escape>")
        time.sleep(1)
        fast_typing(model, gap_ms, 40)
    warnings = accessibility_warnings(calc_err, orca)
    if warnings:
        fail("warnings on standard error: " + "; ".join(warnings[:3]))
    print(f"{number} keys played, {len(failures)} failed", flush=True)
    model.close()
    for owner in owners:
        owner.kill()
    calculator.terminate()
    calculator.wait(timeout=30)


main()
sys.exit(1 if failures else 0)
