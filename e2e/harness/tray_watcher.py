"""A StatusNotifierWatcher for tests: owns org.kde.StatusNotifierWatcher on the
session bus, says a host is present, and records the items that register.

Prints "ready" once the name is owned, then one JSON line per registered item:
{"sender": <unique bus name>, "service": <what the item passed>}.
"""
import json
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""

items = []


def say(line):
    print(line, flush=True)


def on_call(connection, sender, path, interface, method, params, invocation):
    if method == "RegisterStatusNotifierItem":
        (service,) = params.unpack()
        items.append(sender + service if service.startswith("/") else service)
        invocation.return_value(None)
        connection.emit_signal(None, path, interface, "StatusNotifierItemRegistered",
                               GLib.Variant("(s)", (items[-1],)))
        say(json.dumps({"sender": sender, "service": service}))
    else:
        invocation.return_value(None)


def on_get(_connection, _sender, _path, _interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)


def on_bus(connection, _name):
    connection.register_object("/StatusNotifierWatcher", node.interfaces[0], on_call, on_get, None)


def on_name_lost(_connection, _name):
    say("name lost")
    sys.exit(1)


Gio.bus_own_name(
    Gio.BusType.SESSION,
    "org.kde.StatusNotifierWatcher",
    Gio.BusNameOwnerFlags.NONE,
    on_bus,
    lambda *_: say("ready"),
    on_name_lost,
)
GLib.MainLoop().run()
