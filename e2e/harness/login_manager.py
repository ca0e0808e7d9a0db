"""A login manager for tests: owns org.freedesktop.login1 on the bus that
DBUS_SYSTEM_BUS_ADDRESS names, hands out inhibitor locks and announces sleep.

Inhibit returns the write end of a pipe as the lock; the lock is released when
every copy of that end is closed, which the read end sees as a hang-up.

Reads "sleep" and "wake" lines on stdin and sends PrepareForSleep(true/false).
Prints "ready" once the name is owned, then one JSON line per happening:
{"event": "inhibit", "lock": n, "what": ..., "mode": ...}
{"event": "released", "lock": n, "activeSession": <the stored value then, or null>}
The stored value is read from the database file given as the first argument, at
the moment the lock goes, so a test sees what was on disk before sleep.
"""
import json
import os
import sqlite3
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.login1.Manager">
    <method name="Inhibit">
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="h" direction="out"/>
    </method>
    <signal name="PrepareForSleep"><arg type="b"/></signal>
  </interface>
</node>
"""
PATH = "/org/freedesktop/login1"
MANAGER = "org.freedesktop.login1.Manager"

database = sys.argv[1] if len(sys.argv) > 1 else None
connection = None
locks = 0


def say(record):
    print(record if isinstance(record, str) else json.dumps(record), flush=True)


def stored_session():
    if database is None or not os.path.exists(database):
        return None
    db = sqlite3.connect(f"file:{database}?mode=ro", uri=True)
    try:
        row = db.execute("SELECT value FROM settings WHERE key = 'activeSession'").fetchone()
        return None if row is None else row[0]
    except sqlite3.Error:
        return None
    finally:
        db.close()


def watch_lock(number, read_end):
    def on_hangup(_fd, _condition):
        say({"event": "released", "lock": number, "activeSession": stored_session()})
        os.close(read_end)
        return GLib.SOURCE_REMOVE

    GLib.unix_fd_add_full(GLib.PRIORITY_DEFAULT, read_end, GLib.IOCondition.HUP | GLib.IOCondition.ERR, on_hangup)


def on_call(_connection, _sender, _path, _interface, method, params, invocation):
    global locks
    if method != "Inhibit":
        invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)
        return
    what, _who, _why, mode = params.unpack()
    locks += 1
    read_end, write_end = os.pipe()
    watch_lock(locks, read_end)
    say({"event": "inhibit", "lock": locks, "what": what, "mode": mode})
    # The list takes the write end; once the reply is sent only the caller holds it.
    fds = Gio.UnixFDList.new_from_array([write_end])
    invocation.return_value_with_unix_fd_list(GLib.Variant("(h)", (0,)), fds)


def on_input(source, _condition):
    line = source.readline()
    if line == "":
        loop.quit()
        return GLib.SOURCE_REMOVE
    command = line.strip()
    if command in ("sleep", "wake"):
        connection.emit_signal(None, PATH, MANAGER, "PrepareForSleep", GLib.Variant("(b)", (command == "sleep",)))
        connection.flush_sync(None)
        say({"event": command})
    return GLib.SOURCE_CONTINUE


node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
loop = GLib.MainLoop()


def on_bus(bus, _name):
    global connection
    connection = bus
    bus.register_object(PATH, node.interfaces[0], on_call, None, None)


def on_name_lost(_connection, _name):
    say("name lost")
    sys.exit(1)


GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
Gio.bus_own_name(
    Gio.BusType.SYSTEM,
    "org.freedesktop.login1",
    Gio.BusNameOwnerFlags.NONE,
    on_bus,
    lambda *_: say("ready"),
    on_name_lost,
)
loop.run()
