#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND with its standard output on a stream whose reader is stopped: nothing reads it
# until SIGUSR1, as a terminal whose program was suspended, or a log socket whose reader is
# busy. KIND is "terminal" (a pty) or "socket" (a Unix stream socket of 4 KiB buffers, as
# small as the kernel makes them). Prints the command's process id; after SIGUSR1 everything is
# read, and written to OUT once the command ends or stays silent for 2 s.
#   unread_stream.py KIND OUT COMMAND...
import os
import pty
import select
import signal
import socket
import subprocess
import sys

kind, out, command = sys.argv[1], sys.argv[2], sys.argv[3:]
if kind == "terminal":
    master, slave = pty.openpty()
else:
    reader, writer = socket.socketpair(socket.AF_UNIX, socket.SOCK_STREAM)
    writer.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 4096)
    reader.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    master, slave = reader.fileno(), writer.detach()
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
