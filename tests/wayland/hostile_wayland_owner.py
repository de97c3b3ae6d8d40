#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A Wayland clipboard owner that misbehaves, for the tests: it takes the seat's selection
# through wlroots' data-control protocol (no window needed) and answers each request for its
# text in one of these ways:
#   answer   writes TEXT and closes, after DELAY_MS milliseconds
#   silent   never writes and never closes
#   trickle  writes a digit every 0.8 s, for ever
#   flood    writes 300 MB of digits (as long as the reader reads)
# It speaks the Wayland wire protocol itself, so that it needs nothing but Python.
#   hostile_wayland_owner.py MODE [TEXT [DELAY_MS]]   prints "ready" once it owns the
#                                   selection; runs until killed or its selection is replaced
import array
import os
import socket
import struct
import sys
import threading
import time

mode = sys.argv[1]
text = sys.argv[2] if len(sys.argv) > 2 else "7"
delay = int(sys.argv[3]) / 1000 if len(sys.argv) > 3 else 0
TYPES = ["text/plain;charset=utf-8", "UTF8_STRING", "text/plain"]

path = os.environ["WAYLAND_DISPLAY"]
if not path.startswith("/"):
    path = os.path.join(os.environ["XDG_RUNTIME_DIR"], path)
sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
sock.connect(path)


def string(s):
    data = s.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def send(object_id, opcode, payload=b""):
    sock.sendall(struct.pack("=II", object_id, (8 + len(payload)) << 16 | opcode) + payload)


buffer = b""
fds = []


def next_event():
    """(object, opcode, payload); file descriptors that came with it are in `fds`."""
    global buffer
    while True:
        if len(buffer) >= 8:
            object_id, word = struct.unpack("=II", buffer[:8])
            size = word >> 16
            if len(buffer) >= size:
                payload, buffer = buffer[8:size], buffer[size:]
                return object_id, word & 0xFFFF, payload
        data, ancillary, _, _ = sock.recvmsg(65536, socket.CMSG_SPACE(16 * 4))
        if not data:
            sys.exit(0)
        for level, kind, content in ancillary:
            if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                received = array.array("i")
                received.frombytes(content[: len(content) - len(content) % 4])
                fds.extend(received)
        buffer += data


def read_string(payload):
    (length,) = struct.unpack("=I", payload[:4])
    return payload[4:4 + length - 1].decode(), payload[4 + length + (-length % 4):]


# Client object ids must be allocated in order.
DISPLAY, REGISTRY, CALLBACK, SEAT, MANAGER, DEVICE, SOURCE, SYNCED = 1, 2, 3, 4, 5, 6, 7, 8
send(DISPLAY, 1, struct.pack("=I", REGISTRY))  # get_registry
send(DISPLAY, 0, struct.pack("=I", CALLBACK))  # sync
globals_ = {}
while True:
    object_id, opcode, payload = next_event()
    if object_id == REGISTRY and opcode == 0:
        (name,) = struct.unpack("=I", payload[:4])
        interface, rest = read_string(payload[4:])
        globals_[interface] = name
    elif object_id == CALLBACK and opcode == 0:
        break
    elif object_id == DISPLAY and opcode == 0:
        sys.exit("wayland error: " + repr(payload))
for interface, new_id in (("wl_seat", SEAT), ("zwlr_data_control_manager_v1", MANAGER)):
    if interface not in globals_:
        sys.exit(f"the compositor has no {interface}")
    send(REGISTRY, 0, struct.pack("=I", globals_[interface]) + string(interface) + struct.pack("=II", 1, new_id))
send(MANAGER, 1, struct.pack("=II", DEVICE, SEAT))  # get_data_device
send(MANAGER, 0, struct.pack("=I", SOURCE))  # create_data_source
for mime in TYPES:
    send(SOURCE, 0, string(mime))  # offer
send(DEVICE, 0, struct.pack("=I", SOURCE))  # set_selection
send(DISPLAY, 0, struct.pack("=I", SYNCED))  # sync
while True:
    object_id, opcode, payload = next_event()
    if object_id == SYNCED and opcode == 0:
        break
    if object_id == DISPLAY and opcode == 0:
        sys.exit("wayland error: " + repr(payload))
print("ready", flush=True)


def answer(fd):
    try:
        if mode == "answer":
            time.sleep(delay)
            os.write(fd, text.encode())
        elif mode == "silent":
            time.sleep(3600)
        elif mode == "trickle":
            while True:
                os.write(fd, b"5")
                time.sleep(0.8)
        elif mode == "flood":
            chunk = b"9" * 65536
            for _ in range(300 * 16):
                os.write(fd, chunk)
    except OSError:
        pass  # the reader gave up
    finally:
        os.close(fd)


while True:
    object_id, opcode, payload = next_event()
    if object_id == SOURCE and opcode == 0 and fds:  # send(mime, fd)
        threading.Thread(target=answer, args=(fds.pop(0),), daemon=True).start()
    elif object_id == SOURCE and opcode == 1:  # cancelled: another program owns it now
        sys.exit(0)
    elif object_id == DISPLAY and opcode == 0:
        sys.exit("wayland error: " + repr(payload))
