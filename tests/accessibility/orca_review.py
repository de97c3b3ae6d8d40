#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Orca's review keys (the keypad with NumLock off) on the display and in the help box: the
# display's whole text, however long it grew; in the box the help text a line, a word and a
# character at a time; and the box opened with the pointer while a key has the focus is read as
# when opened with Space, the key named again and focused once it closes.
#   orca_review.py CALCULATOR ORCA_DEBUG_FILE CALCULATOR_STDERR   (under orca_test.sh)
import subprocess
import sys
import time

from orca_common import (BUTTON, Orca, accessibility_warnings, is_echo, keys, orca_started, said, start_calculator,
                         wait_for)

calc, debug_file, calc_err = sys.argv[1:4]
failures = []
orca = Orca(debug_file)
KP_7, KP_8, KP_9, KP_4, KP_5, KP_2, KP_MINUS = "79", "80", "81", "83", "84", "88", "82"


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (": " + detail if detail else ""), flush=True)
    if not ok:
        failures.append(what)


def heard_after(action, settle=1.0, window="Calculator"):
    before = len(orca.spoken())
    action()
    wait_for(lambda: any(not is_echo(l) for l in orca.spoken()[before:]), 5)
    time.sleep(settle)
    # A line of a text under review ends with its "\n".
    return [said(l.rstrip("\n")) for l in orca.spoken()[before:] if not is_echo(l)]


def review(key, window="Calculator"):
    """What Orca says for a review key, which it does not echo: a word or character under
    review is said with a space after it, a line with its "\\n"; both are left out here, as are
    the spaces of a line's indent."""
    before = len(orca.spoken())
    keys(key, window=window, pause=0.2)
    wait_for(lambda: len(orca.spoken()) > before, 5)
    time.sleep(0.8)
    return [l.strip().removesuffix(".") for l in orca.spoken()[before:]]


def extents(name):
    """The screen rectangle of the calculator's object named `name`, as AT-SPI gives it."""
    out = subprocess.run(["/usr/bin/python3", "-c", f"""
import pyatspi
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == "calculator":
        stack = [app]
        while stack:
            acc = stack.pop()
            if acc.name == {name!r}:
                e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(e.x, e.y, e.width, e.height)
                raise SystemExit
            stack.extend(c for c in acc if c is not None)
"""], capture_output=True, text=True, check=False, timeout=30).stdout.split()
    return [int(v) for v in out] if len(out) == 4 else None


def click(box):
    if box:
        subprocess.run(["xdotool", "mousemove", str(box[0] + box[2] // 2), str(box[1] + box[3] // 2), "click", "1"],
                       check=False)
    time.sleep(0.5)


check("Orca is running", orca_started(orca))
calculator = start_calculator(calc, calc_err, orca)

# The display's text read by review: the line, and after it grew, the whole new line once
# review is left (KP_Subtract) and taken up again. (While in review Orca keeps the offsets of
# the text it first read, whatever the program says of the change.)
click(extents("Display"))
keys("Escape", "1", "2", "asterisk", "3")
time.sleep(1)
heard = review(KP_8)
check("KP_8 reads 12\u00d73", heard == ["12\u00d73"], f"heard {heard}")
digits = "123456789012345678901234567890"
keys(*digits, pause=0.05)
time.sleep(1.5)
review(KP_MINUS)  # leaves review
heard = review(KP_8)
check("after 30 more digits and leaving review, KP_8 reads the whole new text", heard == ["12\u00d73" + digits],
      f"heard {heard}")
review(KP_MINUS)
keys("slash", "3", "Return")
time.sleep(1.5)
heard = review(KP_8)
result = str(int(12 * int("3" + digits) / 3))  # the quotient rounded once, a whole double shown whole
check("after a result, KP_8 reads it whole", heard == [result], f"heard {heard}, expected {result}")
review(KP_MINUS)

# The help box under review, opened with Space on "?".
keys("Escape", *["Tab"] * 25)
time.sleep(1.5)
heard = heard_after(lambda: keys("space"), 2.0)
check("Space on ? opens the box and its text is read", any(l.startswith("Basic Calculations") for l in heard),
      f"heard {heard[:3]}")
lines = []
for key in (KP_8, KP_7, KP_7, KP_9):
    lines.append(review(key, window="Help"))
check("KP_8 reads the current line: the OK button's", lines[0] == ["OK"] or lines[0] == ["OK " + BUTTON],
      f"heard {lines[0]}")
check("KP_7 reads the text's last line", lines[1] == ["and then press the factorial button"],
      f"heard {lines[1]}")
check("KP_7 again reads the line before it",
      lines[2] == ["- To calculate the factorial of a number, (x!) , first input x"], f"heard {lines[2]}")
check("KP_9 reads the last line again", lines[3] == lines[1], f"heard {lines[3]}")
words = [review(KP_5, window="Help"), review(KP_4, window="Help")]
check("KP_5 and KP_4 read a word of it and the one before",
      len(words[0]) == 1 and len(words[1]) == 1 and words[0] != words[1], f"heard {words}")
char = review(KP_2, window="Help")
check("KP_2 reads a character of it", len(char) == 1 and len(char[0]) <= 12, f"heard {char}")
keys("Escape", window="Help")
time.sleep(1.5)

# The box opened with the pointer while a key has the focus.
help_button = extents("help")
for attempt in range(4):
    click(extents("Display"))  # the focus to the window, and Tab to "seven"
    keys("Escape")
    heard = heard_after(lambda: keys("Tab"), 1.0)
    if not help_button:
        break
    heard = heard_after(lambda: click(help_button), 2.0)
    check(f"opened with the pointer ({attempt + 1}): the box and its text are read",
          any(l.startswith("Basic Calculations") for l in heard) and any("Help" in l for l in heard),
          f"heard {heard[:3]}")
    heard = heard_after(lambda: keys("Escape", window="Help"), 1.5)
    check(f"closed ({attempt + 1}): the key that had the focus is named", "seven " + BUTTON in heard, f"heard {heard}")
    heard = heard_after(lambda: keys("space"), 1.0)
    check(f"closed ({attempt + 1}): Space presses it", heard[-1:] == ["7"], f"heard {heard}")
check("the help button was found", help_button is not None)

warnings = accessibility_warnings(calc_err, orca)
check("no accessibility warning or key event error on standard error", not warnings, "; ".join(warnings[:3]))
calculator.terminate()
calculator.wait()
sys.exit(1 if failures else 0)
