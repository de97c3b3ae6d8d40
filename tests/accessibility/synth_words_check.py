# SPDX-License-Identifier: GPL-3.0-or-later
# What a speech synthesizer is handed for the calculator's words, at each of the screen
# reader's punctuation levels: every key's accessible name, and the words of the displays of
# generated key sequences (failure texts typed on and cut among them), from a printed seed.
# Orca hands a text to speech-dispatcher unchanged (Orca 43 unless it holds a symbol of its own
# "always name" level); speech-dispatcher applies its symbol rules at the level asked, and a
# capturing output module records what the synthesizer would get. At every level that must be
# the words themselves: no symbol named, nothing left out.
#   synth_words_check.py REPLAY WORK_DIR [SEED]
import os
import random
import re
import socket
import subprocess
import sys
import time

replay, work = sys.argv[1], sys.argv[2]
seed = int(sys.argv[3]) if len(sys.argv) > 3 else random.SystemRandom().randrange(2**31)
print(f"seed {seed} (third argument)", flush=True)
rng = random.Random(seed)

STARTS = ["2 . 5 x!", "- 9 √", "1 ÷ 0 =", "1 0 xⁿ 4 0 0 +", "- 8 xⁿ . 5 =", "1 ÷ 1 0 0 0 0 0 = +", "2 xⁿ 6 0 =",
          "7 2 9 xⁿ 8 . 9 ×", "3 ⁿ√ 8 ×", "1 2 ⁿ√"]
KEYS = ["1", "2", "0", "9", ".", "-", "+", "×", "÷", "mod", "xⁿ", "ⁿ√", "x²", "√", "x!", "=", "⌫", "⌫", "⌫"]
lines = []
for _ in range(60):
    lines += rng.choice(STARTS).split() + [rng.choice(KEYS) for _ in range(rng.randrange(12))] + [""]
lines += ["<Tab>"] * 26
out = subprocess.run([replay, "--spoken", "--focus"], input="\n".join(lines) + "\n", capture_output=True,
                     text=True, timeout=120, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), check=True).stdout
texts = set()
for line in out.splitlines():
    # A failed key's diagnostic line comes on the same stream; it is no display's words.
    if not line.startswith("Error during click handling"):
        texts.update(part for part in line.split("\t") if part)
texts = sorted(texts)
if len(texts) < 100 or "nth root of x" not in texts:
    print(f"FAIL the replay gave {len(texts)} texts, the keys' names among them: {texts[:20]}")
    sys.exit(1)

# Orca 43's own rule: it names a symbol itself only at its "always" level and leaves the rest
# to speech-dispatcher. Orca 48 leaves every symbol to speech-dispatcher.
sys.path.insert(0, "/usr/lib/python3/dist-packages")
try:
    from orca import punctuation_settings  # noqa: E402
except ImportError:
    punctuation_settings = None

failures = []
for text in texts if punctuation_settings is not None else []:
    for symbol in set(re.findall(r"[^\w\s]", text)):
        try:
            level, _ = punctuation_settings.getPunctuationInfo(symbol)
        except Exception:
            continue
        if level == punctuation_settings.LEVEL_NONE:
            failures.append(f"Orca names {symbol!r} itself in {text!r}")

# speech-dispatcher with one output module, which appends what it is handed to a file.
home = os.path.join(work, "home")
conf = os.path.join(home, ".config", "speech-dispatcher")
os.makedirs(os.path.join(conf, "modules"))
runtime = os.path.join(work, "run")
os.makedirs(runtime, mode=0o700)
captured = os.path.join(work, "synth.txt")
system_conf = open("/etc/speech-dispatcher/speechd.conf", encoding="utf-8").read()
preproc = "\n".join(re.findall(r"^SymbolsPreproc.*$", system_conf, re.M))
with open(os.path.join(conf, "speechd.conf"), "w", encoding="utf-8") as f:
    f.write(f'LogLevel 3\nLogDir "{work}"\nAudioOutputMethod "libao"\nDefaultLanguage "en"\n'
            f'AddModule "capture" "sd_generic" "capture.conf"\nDefaultModule capture\nTimeout 30\n{preproc}\n')
with open(os.path.join(conf, "modules", "capture.conf"), "w", encoding="utf-8") as f:
    f.write("GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " + captured + "\"\n"
            'GenericLanguage "en" "en"\nAddVoice "en" "MALE1" "capture"\n')
with open(os.path.join(home, ".libao"), "w", encoding="utf-8") as f:
    f.write("default_driver=null\n")  # the module plays nothing
env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_RUNTIME_DIR=runtime)
server = subprocess.Popen(["speech-dispatcher", "--spawn", "--timeout", "0"], env=env)
socket_path = os.path.join(runtime, "speech-dispatcher", "speechd.sock")
end = time.monotonic() + 20
while not os.path.exists(socket_path) and time.monotonic() < end:
    time.sleep(0.1)
ssip = socket.socket(socket.AF_UNIX)
ssip.settimeout(10)
ssip.connect(socket_path)
reader = ssip.makefile("r", encoding="utf-8", newline="\r\n")


def command(line):
    ssip.sendall((line + "\r\n").encode())
    while True:
        reply = reader.readline().rstrip("\r\n")
        if reply[3:4] == " ":
            if not reply.startswith("2"):
                raise RuntimeError(f"{line!r}: {reply}")
            return reply


def handed(text):
    """What the synthesizer got for `text`: speak it and then a mark, and read the file."""
    before = os.path.getsize(captured) if os.path.exists(captured) else 0
    for spoken in (text, "zzmark"):
        command("SPEAK")
        command(spoken + "\r\n.")
    end = time.monotonic() + 10
    while time.monotonic() < end:
        if os.path.exists(captured):
            with open(captured, encoding="utf-8") as f:
                f.seek(before)
                new = f.read()
            if "zzmark" in new:
                return " ".join(new[: new.index("zzmark")].split())
        time.sleep(0.01)
    raise RuntimeError(f"the synthesizer got nothing for {text!r}")


try:
    command("SET SELF CLIENT_NAME test:synth_words:main")
    command("SET SELF LANGUAGE en")
    for level in ["none", "some", "most", "all"]:
        command(f"SET SELF PUNCTUATION {level}")
        for text in texts:
            got = handed(text)
            # speech-dispatcher's one rule for a decimal point between digits: a space before it.
            expected = " ".join(re.sub(r"(?<=\d)\.(?=\d)", " .", text).split())
            if got != expected:
                failures.append(f"at {level}: {text!r} was handed over as {got!r}")
finally:
    server.terminate()
    server.wait(10)

for failure in failures[:20]:
    print("FAIL", failure)
print(f"{len(texts)} texts at 4 levels: {len(failures)} differ")
sys.exit(1 if failures else 0)
