"""A notification server for tests: owns org.freedesktop.Notifications on the
session bus and records what it is asked to show.

Prints "ready" once the name is owned, then one JSON line per Notify call:
{"app": ..., "icon": ..., "desktopEntry": ..., "image": ..., "summary": ..., "body": ..., "id": ...}
(desktopEntry is the "desktop-entry" hint, or null; image is the "image-data" hint as
{"width", "height", "sha256"} of its rows packed as RGBA, or null). The capabilities it claims are the arguments
(by default only "body").
"""
import hashlib
import json
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""

last_id = 0
capabilities = sys.argv[1:] or ["body"]


def say(line):
    print(line, flush=True)


def image_of(hints):
    if "image-data" not in hints:
        return None
    width, height, rowstride, has_alpha, bits, channels, data = hints["image-data"]
    if bits != 8 or channels != (4 if has_alpha else 3):
        return {"width": width, "height": height, "sha256": "unreadable"}
    data = bytes(data)
    rgba = bytearray()
    for row in range(height):
        line = data[row * rowstride:row * rowstride + width * channels]
        if has_alpha:
            rgba += line
        else:
            for at in range(0, len(line), 3):
                rgba += line[at:at + 3] + b"\xff"
    return {"width": width, "height": height, "sha256": hashlib.sha256(rgba).hexdigest()}


def on_call(_connection, _sender, _path, _interface, method, params, invocation):
    global last_id
    if method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (capabilities,)))
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("e2e-notifications", "ombrel-tests", "1", "1.2")))
    elif method == "Notify":
        app, _replaces, icon, summary, body, _actions, hints, _timeout = params.unpack()
        last_id += 1
        say(json.dumps({"app": app, "icon": icon, "desktopEntry": hints.get("desktop-entry"),
                        "image": image_of(hints), "summary": summary, "body": body, "id": last_id}))
        invocation.return_value(GLib.Variant("(u)", (last_id,)))
    else:
        invocation.return_value(None)


node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
loop = GLib.MainLoop()


def on_bus(connection, _name):
    connection.register_object("/org/freedesktop/Notifications", node.interfaces[0], on_call, None, None)


def on_name_lost(_connection, _name):
    say("name lost")
    sys.exit(1)


Gio.bus_own_name(
    Gio.BusType.SESSION,
    "org.freedesktop.Notifications",
    Gio.BusNameOwnerFlags.NONE,
    on_bus,
    lambda *_: say("ready"),
    on_name_lost,
)
loop.run()
