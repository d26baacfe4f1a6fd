"""A pointer for a compositor that has no input devices (a headless one in tests).

Without a pointer device the seat offers no pointer at all, so programs get no pointer events and
the compositor's own cursor commands reach nobody. This plugs in a virtual pointer through the
wlroots virtual-pointer protocol and keeps it there until its standard input ends. The test moves
the cursor with the compositor's seat command (`swaymsg seat - cursor set X Y`), which sends no
button a program sees, and presses the left button by writing a line to this program:

    virtual_pointer.py READY_FILE < COMMANDS   # writes READY_FILE once the pointer is plugged in
    press | release | click                    # one per line; each is sent with a frame

Speaks the Wayland wire protocol directly: the test machine has no Python binding for it.
"""

import os
import socket
import struct
import sys

MANAGER = "zwlr_virtual_pointer_manager_v1"
BTN_LEFT = 0x110  # linux/input-event-codes.h


def string_arg(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class Connection:
    def __init__(self):
        path = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        if not path.startswith("/"):
            path = os.path.join(os.environ["XDG_RUNTIME_DIR"], path)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.buffer = b""
        self.next_id = 2  # 1 is wl_display

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, payload=b""):
        size = 8 + len(payload)
        self.sock.sendall(struct.pack("<II", obj, (size << 16) | opcode) + payload)

    def events(self):
        """Yields (object, opcode, payload) for every event read, blocking for more."""
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                payload = self.buffer[8:size]
                self.buffer = self.buffer[size:]
                yield obj, word & 0xFFFF, payload
            data = self.sock.recv(4096)
            if not data:
                raise SystemExit("virtual_pointer: the compositor closed the connection")
            self.buffer += data

    def roundtrip(self, on_event):
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        for obj, opcode, payload in self.events():
            if obj == callback and opcode == 0:
                return
            if obj == 1 and opcode == 0:  # wl_display.error
                _, code = struct.unpack_from("<II", payload)
                (length,) = struct.unpack_from("<I", payload, 8)
                raise SystemExit(f"virtual_pointer: protocol error {code}: "
                                 f"{payload[12:12 + length - 1].decode()}")
            on_event(obj, opcode, payload)


def main():
    ready_file = sys.argv[1]
    conn = Connection()
    registry = conn.new_id()
    conn.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
    found = {}

    def on_global(obj, opcode, payload):
        if obj == registry and opcode == 0:
            name, length = struct.unpack_from("<II", payload)
            interface = payload[8:8 + length - 1].decode()
            (version,) = struct.unpack_from("<I", payload, 8 + length + (-length % 4))
            found[interface] = (name, version)

    conn.roundtrip(on_global)
    if MANAGER not in found:
        raise SystemExit(f"virtual_pointer: the compositor offers no {MANAGER}")
    name, _ = found[MANAGER]
    manager = conn.new_id()
    # wl_registry.bind(name, interface, version, new_id)
    conn.send(registry, 0, struct.pack("<I", name) + string_arg(MANAGER) + struct.pack("<II", 1, manager))
    pointer = conn.new_id()
    conn.send(manager, 0, struct.pack("<II", 0, pointer))  # create_virtual_pointer(no seat: the default)
    conn.roundtrip(lambda *event: None)
    with open(ready_file, "w") as ready:
        ready.write("plugged in\n")
    # The device lives as long as the connection, so as long as commands may come.
    for line in sys.stdin:
        command = line.strip()
        states = {"press": [1], "release": [0], "click": [1, 0]}.get(command)
        if states is None:
            raise SystemExit(f"virtual_pointer: unknown command {command!r}")
        for state in states:
            conn.send(pointer, 2, struct.pack("<III", 0, BTN_LEFT, state))  # button
            conn.send(pointer, 4, struct.pack("<I", 0))  # frame
        conn.roundtrip(lambda *event: None)


if __name__ == "__main__":
    main()
