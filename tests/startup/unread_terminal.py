#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND with its standard output on a terminal (a pty) whose reader is stopped: nothing
# reads it until SIGUSR1, as a terminal whose program was suspended. Then everything is read,
# and written to OUT once the command ends or stays silent for 2 s.
#   unread_terminal.py OUT COMMAND...
import os
import pty
import select
import signal
import subprocess
import sys

out, command = sys.argv[1], sys.argv[2:]
master, slave = pty.openpty()
child = subprocess.Popen(command, stdout=slave, stderr=subprocess.DEVNULL, close_fds=True)
os.close(slave)
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGUSR1})  # waited for below, not its end
print(child.pid, flush=True)
signal.sigwait({signal.SIGUSR1})
read = b""
while True:
    ready, _, _ = select.select([master], [], [], 2.0)
    if not ready:
        break
    try:
        chunk = os.read(master, 65536)
    except OSError:  # the command ended: the terminal hung up
        break
    if not chunk:
        break
    read += chunk
with open(out, "wb") as f:
    f.write(read.replace(b"\r\n", b"\n"))
