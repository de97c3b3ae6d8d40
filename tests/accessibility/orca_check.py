#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Presses keys in the running calculator from another process, as a person would, and reads
# what Orca speaks from its debug file: each new display text is spoken once, in words,
# whichever widget has the focus; the keypad's review keys; the menu; the help box; and the
# menu again under a window manager (matchbox's).
#   orca_check.py CALCULATOR ORCA_DEBUG_FILE CALCULATOR_STDERR
import subprocess
import sys
import time

from orca_common import (BUTTON, Orca, accessibility_warnings, is_echo, keys, menu_item_heard, orca_started, said,
                         start_calculator, wait_for)

calc, debug_file, calc_err = sys.argv[1:4]
failures = []
orca = Orca(debug_file)
spoken_lines = orca.spoken
debug_text = orca.text


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (": " + detail if detail else ""), flush=True)
    if not ok:
        failures.append(what)


def click_display():
    """A pointer press on the display gives the focus back to the window."""
    subprocess.run(["xdotool", "search", "--name", "^Calculator$", "mousemove", "--window", "%1", "190", "40",
                    "click", "1"], check=False)
    time.sleep(0.5)


def press_key(name):
    """Presses a key that only the pointer reaches, by its action on the accessibility bus."""
    subprocess.run(["/usr/bin/python3", "-c", f"""
import pyatspi
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == "calculator":
        stack = [app]
        while stack:
            acc = stack.pop()
            if acc.name == {name!r} and acc.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                acc.queryAction().doAction(0)
                raise SystemExit
            stack.extend(c for c in acc if c is not None)
"""], check=False, timeout=30)
    time.sleep(0.4)


def step(what, action, expected, passing=()):
    """Runs `action` and checks that the announcements that follow are `expected`, in order;
    lines in `passing` may come between them, as they come."""
    before = len(spoken_lines())
    action()
    last = expected[-1]
    wait_for(lambda: any(said(l) == last for l in spoken_lines()[before:] if not is_echo(l)))
    time.sleep(1.0)  # anything spoken twice would come now
    heard = [said(l) for l in spoken_lines()[before:] if not is_echo(l)]
    check(what, [l for l in heard if l not in passing] == expected, f"heard {heard}")


check("Orca is running", orca_started(orca))
calculator = start_calculator(calc, calc_err, orca)
# The display's texts are spoken in words: operators and signs as words, never as "dash".
step("9 * 6 Return with no key focused", lambda: keys("9", "asterisk", "6", "Return"),
     ["9", "9 times", "9 times 6", "54"])
step("Tab, Space, * 2 Return", lambda: keys("Tab", "space", "asterisk", "2", "Return"),
     ["seven " + BUTTON, "7", "7 times", "7 times 2", "14"])
step("Escape, 1 / 0 Return", lambda: keys("Escape", "1", "slash", "0", "Return"),
     ["0", "1", "1 divided by", "1 divided by 0", "Error divide by zero"])
step("Escape, 7 - 9, Escape, - 2", lambda: keys("Escape", "7", "minus", "9", "Escape", "minus", "2"),
     ["0", "7", "7 minus", "7 minus 9", "0", "minus", "minus 2"])
step("Escape, - 8 to the power . 5 Return: a complex result",
     lambda: (keys("Escape", "minus", "8"), time.sleep(0.5), press_key("x to the power n"), keys("period", "5",
                                                                                                "Return")),
     ["0", "minus", "minus 8", "minus 8 to the power", "minus 8 to the power 0 point", "minus 8 to the power 0.5",
      "1.7319121124709868 times 10 to the minus 16 plus 2.8284271247461903 j"])
# Every key gets an answer: one that leaves the text as it was says it again.
step("Escape, 4, Return, Return", lambda: keys("Escape", "4", "Return", "Return"), ["0", "4", "4", "4"])
# The numeric keypad types with NumLock on; with it off, its keys are the screen reader's own.
step("NumLock on: Escape, keypad 1 + 2 Enter", lambda: keys("Escape", "Num_Lock", "87", "86", "88", "104"),
     ["0", "1", "1 plus", "1 plus 2", "3"], passing=["num lock on"])
keys("Num_Lock")
# With NumLock off the keypad reviews the window: the current line, word and character of the
# display, and the title. Review starts where the focus is: on the window, not a key.
click_display()
keys("Escape", "1", "2", "asterisk", "3")
time.sleep(1)
for what, key, accepted in [("KP_8 speaks the display's line", "80", ["12\u00d73"]),
                            ("KP_5 speaks a word of it", "84", ["12\u00d73", "12", "3"]),
                            ("KP_2 speaks a character of it", "88", ["1", "2", "3", "times"]),
                            ("Insert+KP_Enter speaks the window's title", "Insert+KP_Enter", ["Calculator"])]:
    before = len(spoken_lines())
    keys(key, pause=0.2)
    wait_for(lambda: any(not is_echo(l) for l in spoken_lines()[before:]), 5)
    time.sleep(0.8)
    heard = [said(l) for l in spoken_lines()[before:] if not is_echo(l)]
    check(f"NumLock off, after 12\u00d73: {what}", len(heard) == 1 and heard[0] in accepted, f"heard {heard}")
keys("Escape")
before = len(debug_text())
keys("83")  # keypad 4, with NumLock off Orca's previous-word review key
check("NumLock off: keypad 4 runs Orca's review command",
      wait_for(lambda: "Handler is Move flat review to the previous item or word" in debug_text()[before:], 5))


def check_menu(where=""):
    """A menu opened from the keyboard says its first item at once, and last: nothing takes it
    back. Opened with Shift+F10 and with Menu, and closed with Escape."""
    for opener in ("shift+F10", "Menu"):
        before = len(spoken_lines())
        keys(opener)
        wait_for(lambda: any("Copy" in l for l in spoken_lines()[before:] if not is_echo(l)), 5)
        time.sleep(1.0)
        heard = [said(l) for l in spoken_lines()[before:] if not is_echo(l)]
        check(f"{where}{opener}: the menu's first item is spoken, and last",
              menu_item_heard(heard, "Copy"), f"heard {heard}")
        keys("Escape")
        time.sleep(1)


check_menu()
click_display()
time.sleep(1)
# Orca may skip the name of a key that the focus leaves before Orca gets to it.
step("9, Tab to the square root key from the window, Space",
     lambda: (keys("9"), time.sleep(1), keys(*["Tab"] * 10), time.sleep(1.5), keys("space")),
     ["9", "square root " + BUTTON, "3"],
     passing=[k + " " + BUTTON for k in ["seven", "eight", "nine", "backspace", "clear", "four", "five", "six",
                                          "square"]])

# "?" opens the help box, which Orca reads.
click_display()
before = len(debug_text())
keys(*["Tab"] * 25)
time.sleep(1.5)
keys("space")
# The help text is spoken as one utterance of several lines.
check("25 Tabs and Space: the help text is spoken",
      wait_for(lambda: "SPEECH OUTPUT: 'Basic Calculations\n" in debug_text()[before:]))
before = len(spoken_lines())
keys("Escape", window="Help")
time.sleep(1.5)
after_box = [said(l) for l in spoken_lines()[before:] if not is_echo(l)]
check("Escape closed the help box: Orca says where the user is",
      any(l in ("Calculator frame", "help " + BUTTON) or l.startswith("Calculator") for l in after_box),
      f"heard {after_box}")
before = len(spoken_lines())
keys("7")
check("Escape closed the help box: 7 is typed and spoken",
      wait_for(lambda: any(said(l) == "7" for l in spoken_lines()[before:] if not is_echo(l))))

# The same with a window manager, which reparents the window and gives the focus itself.
manager = subprocess.Popen(["matchbox-window-manager"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(2)
click_display()
time.sleep(1)
check_menu("with a window manager, ")
step("with a window manager, Escape 7 - 9", lambda: keys("Escape", "7", "minus", "9"), ["0", "7", "7 minus", "7 minus 9"])
manager.terminate()
manager.wait(timeout=10)

warnings = accessibility_warnings(calc_err, orca)
check("no accessibility warning or key event error on standard error", not warnings, "; ".join(warnings[:3]))

calculator.terminate()
calculator.wait()
sys.exit(1 if failures else 0)
