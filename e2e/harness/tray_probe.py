"""Reads a status item over the session bus and prints it as JSON.

  tray_probe.py props DEST PATH   the item's org.kde.StatusNotifierItem properties
  tray_probe.py layout DEST PATH  the dbusmenu at PATH: [{"id", "type", "label", "enabled", "visible"}]
"""
import json
import sys

from gi.repository import Gio, GLib


def call(bus, dest, path, interface, method, args, reply):
    return bus.call_sync(dest, path, interface, method, args, GLib.VariantType(reply),
                         Gio.DBusCallFlags.NONE, 5000, None).unpack()


def main():
    what, dest, path = sys.argv[1:4]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    if what == "props":
        (props,) = call(bus, dest, path, "org.freedesktop.DBus.Properties", "GetAll",
                        GLib.Variant("(s)", ("org.kde.StatusNotifierItem",)), "(a{sv})")
        print(json.dumps({k: v for k, v in props.items() if isinstance(v, (str, int, bool))}))
    elif what == "layout":
        _revision, (_root, _props, children) = call(
            bus, dest, path, "com.canonical.dbusmenu", "GetLayout",
            GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
        entries = []
        for (item_id, props, _sub) in children:
            entries.append({
                "id": item_id,
                "type": props.get("type", "standard"),
                "label": props.get("label", ""),
                "enabled": props.get("enabled", True),
                "visible": props.get("visible", True),
            })
        print(json.dumps(entries))
    else:
        sys.exit("unknown request " + what)


main()
