"""Moves and clicks a pointer on a wlroots compositor through its virtual-pointer protocol.

Usage: virtual_pointer.py WIDTH HEIGHT   (the output's size, the frame of absolute motion)
Reads commands from stdin, one a line, and answers "ok" after each has reached the
compositor (a display roundtrip):
  move X Y          absolute motion to X,Y in output pixels
  click [BUTTON]    press and release (1 left, 2 middle, 3 right)
A headless wlroots seat has no pointer at all until a virtual one exists, so this
process stays connected for as long as the pointer is needed.

Speaks the Wayland wire protocol itself: Debian ships no Python binding and no copy
of the wlroots protocol files, and the requests used here are few.
"""
import os
import socket
import struct
import sys
import time

BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}  # BTN_LEFT, BTN_MIDDLE, BTN_RIGHT


class Connection:
    def __init__(self):
        name = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        path = name if name.startswith("/") else os.path.join(os.environ["XDG_RUNTIME_DIR"], name)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2  # 1 is wl_display
        self.buffer = b""
        self.globals = {}

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, payload=b""):
        self.sock.sendall(struct.pack("<II", obj, ((8 + len(payload)) << 16) | opcode) + payload)

    def events(self):
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                body, self.buffer = self.buffer[8:size], self.buffer[size:]
                yield obj, word & 0xFFFF, body
            chunk = self.sock.recv(65536)
            if not chunk:
                sys.exit("the compositor closed the connection")
            self.buffer += chunk

    def roundtrip(self, registry=None):
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        for obj, opcode, body in self.events():
            if obj == 1 and opcode == 0:  # wl_display.error
                code = struct.unpack_from("<I", body, 4)[0]
                sys.exit(f"protocol error {code}: {string_at(body, 8)[0]}")
            if obj == registry and opcode == 0:  # wl_registry.global
                global_name = struct.unpack_from("<I", body)[0]
                interface, offset = string_at(body, 4)
                self.globals[interface] = (global_name, struct.unpack_from("<I", body, offset)[0])
            if obj == callback and opcode == 0:
                return

    def bind(self, registry, interface, version):
        if interface not in self.globals:
            sys.exit(f"the compositor offers no {interface}")
        global_name, offered = self.globals[interface]
        new = self.new_id()
        self.send(registry, 0, struct.pack("<I", global_name) + string(interface) + struct.pack("<II", min(version, offered), new))
        return new


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def string_at(body, offset):
    length = struct.unpack_from("<I", body, offset)[0]
    text = body[offset + 4 : offset + 4 + length - 1].decode()
    return text, offset + 4 + length + (-length % 4)


def now_ms():
    return int(time.monotonic() * 1000) & 0xFFFFFFFF


def main():
    width, height = (int(value) for value in sys.argv[1:3])
    wl = Connection()
    registry = wl.new_id()
    wl.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
    wl.roundtrip(registry)
    seat = wl.bind(registry, "wl_seat", 1)
    manager = wl.bind(registry, "zwlr_virtual_pointer_manager_v1", 1)
    pointer = wl.new_id()
    wl.send(manager, 0, struct.pack("<II", seat, pointer))  # create_virtual_pointer
    wl.roundtrip()
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "move":
            x, y = int(words[1]), int(words[2])
            wl.send(pointer, 1, struct.pack("<IIIII", now_ms(), x, y, width, height))  # motion_absolute
            wl.send(pointer, 4)  # frame
        elif words[0] == "click":
            button = BUTTONS[int(words[1]) if len(words) > 1 else 1]
            for state in (1, 0):
                wl.send(pointer, 2, struct.pack("<III", now_ms(), button, state))  # button
                wl.send(pointer, 4)
        else:
            print(f"error unknown command {words[0]}", flush=True)
            continue
        wl.roundtrip()
        print("ok", flush=True)


main()
