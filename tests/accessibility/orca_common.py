# SPDX-License-Identifier: GPL-3.0-or-later
# What the Orca tests share: keys pressed from another process as a keyboard's are, and what
# Orca spoke, read from its debug file.
import re
import subprocess
import time

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'[\[{ ]", re.S)
DEBUG_INDENT = " " * 18
# The end of an utterance in the debug file: its closing quote, then Orca 43's voice list
# ("[{...}]"), Orca 48's voice after a space, or nothing.
UTTERANCE_END = re.compile(r"'([\[{ ].*)?$")
# Orca 48's line before it speaks a key's echo.
KEY_ECHO = "DEFAULT: Presenting keyboard event"


def button_word():
    """The word Orca says after a key's name: Orca 48 takes it from AT-SPI's own role names
    (at-spi2-core 2.56: "button"); Orca 43 from the program, whose Qt says "push button"."""
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    if hasattr(Atspi, "role_get_localized_name"):
        return Atspi.role_get_localized_name(Atspi.Role.PUSH_BUTTON)
    return "push button"


BUTTON = button_word()


def orca_major():
    """The major version of the installed Orca, the one the tests start."""
    with open("/usr/lib/python3/dist-packages/orca/orca_platform.py", encoding="utf-8") as f:
        found = re.search(r'^version\s*=\s*"(\d+)', f.read(), re.M)
    return int(found.group(1)) if found else 0


ORCA_MAJOR = orca_major()


def menu_item_heard(heard, item):
    """Whether what was heard ends with the menu item `item`: Orca 43 says its name (its
    shortcut after it, in one utterance); Orca 48 says the shortcut ("Ctrl+C") on its own, last."""
    if heard and heard[-1].startswith(item):
        return True
    return len(heard) >= 2 and heard[-2].startswith(item) and re.fullmatch(r"Ctrl\+[A-Z]", heard[-1]) is not None


class Orca:
    """Orca's debug file, read as it grows: each call reads only what is new."""

    def __init__(self, debug_file):
        self.debug_file = debug_file
        self.content = ""
        self.lines = []
        self.read_to = 0  # bytes of the file taken, up to the last whole line
        self.echo_next = False  # Orca 48 is about to speak a key's echo
        self.pending = None  # the lines so far of an utterance of several lines

    def _update(self):
        try:
            with open(self.debug_file, "rb") as f:
                f.seek(self.read_to)
                new = f.read()
        except FileNotFoundError:
            return
        whole = new[: new.rfind(b"\n") + 1]
        if not whole:
            return
        self.read_to += len(whole)
        text = whole.decode("utf-8", errors="replace")
        self.content += text
        for line in self._utterances(text):
            if KEY_ECHO in line:
                self.echo_next = True
            elif "TOTAL PROCESSING TIME" in line:
                self.echo_next = False
            m = SPOKEN.search(line)
            if m:
                # Orca 43 ends a key's echo with a space; Orca 48 says it as it says any text,
                # after the line KEY_ECHO: its echo is given the space here too.
                spoken = m.group(1)
                if self.echo_next and not spoken.endswith(" "):
                    spoken += " "
                self.echo_next = False
                self.lines.append(spoken)

    def _utterances(self, text):
        """The debug file's lines, an utterance of several lines (a line of a text under review
        ends with its "\\n") joined into one, also across reads."""
        for line in text.splitlines():
            if self.pending is not None:
                # Orca's debug file indents each further line of an utterance by 18 spaces.
                self.pending += "\n" + line.removeprefix(DEBUG_INDENT)
                if UTTERANCE_END.search(line):
                    yield self.pending
                    self.pending = None
                continue
            if "SPEECH OUTPUT: '" in line and not UTTERANCE_END.search(line.split("SPEECH OUTPUT: '", 1)[1]):
                self.pending = line
                continue
            yield line

    def text(self):
        self._update()
        return self.content

    def spoken(self):
        """Everything Orca has spoken so far, in order."""
        self._update()
        return list(self.lines)


def is_echo(line):
    # Orca echoes a key's name followed by a space ("tab ", "star ", "7 "; Orca 48's echoes are
    # given one as they are read).
    return line.endswith(" ")


def said(line):
    # Orca ends an utterance with a period; the texts are compared without it.
    return line.rstrip(" ").removesuffix(".")


def wait_for(predicate, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return False


def keys(*names, window="Calculator", pause=0.4):
    # The window is focused first and the key then goes to the focus, as a keyboard's does (a
    # key sent to the window found would have its release sent elsewhere once a key closes it).
    # A number is a key code: the keypad's keys with NumLock on are sent so.
    for name in names:
        subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{window}$", "windowfocus", "--sync"],
                       check=False, timeout=30, stdout=subprocess.DEVNULL)
        subprocess.run(["xdotool", "key", name], check=False, timeout=30)
        time.sleep(pause)


def orca_started(orca):
    return wait_for(lambda: "Screen reader on" in " ".join(orca.spoken()), 60)


def start_calculator(calc, calc_err, orca):
    """Starts the calculator once Orca has turned accessibility on, as from a desktop where it
    runs, and waits until what the start-up said is done."""
    calculator = subprocess.Popen([calc], stdout=subprocess.DEVNULL, stderr=open(calc_err, "w"))
    subprocess.run(["xdotool", "search", "--sync", "--name", "^Calculator$"], check=False, timeout=15,
                   stdout=subprocess.DEVNULL)
    # The window has the focus; what the start-up said is done before the first key.
    wait_for(lambda: "Calculator frame" in " ".join(orca.spoken()), 10) or keys("Escape")
    time.sleep(2)
    return calculator


# Qt 6.8's bridge notes two calls of Orca 48's that it does not serve, and answers them with an
# error: the subscription to window destructions, which Qt does not send, and a call on an
# object gone since (a closed menu's item). Neither is a fault of the calculator's.
QT68_NOTES = (re.compile(r'qt\.accessibility\.atspi: Subscription string not handled: "Window:Destroy:"'),
              re.compile(r'qt\.accessibility\.atspi: Could not find accessible on path: "/org/a11y/atspi/accessible/\d+"'))


def accessibility_warnings(calc_err, orca):
    """The accessibility warnings and key event errors on the calculator's standard error, but
    Qt 6.8's notes of calls it does not serve, where the calculator runs on Qt 6.8 or later."""
    qt = re.search(r"app='calculator \(Qt (\d+)\.(\d+)", orca.text())
    qt68 = qt is not None and (int(qt.group(1)), int(qt.group(2))) >= (6, 8)
    with open(calc_err, encoding="utf-8", errors="replace") as f:
        lines = [l.strip() for l in f if "qt.accessibility" in l or "keyEventError" in l]
    return [l for l in lines if not (qt68 and any(n.fullmatch(l) for n in QT68_NOTES))]
