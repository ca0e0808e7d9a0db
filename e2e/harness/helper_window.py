"""A plain window that reports the clicks it receives.

Usage: helper_window.py X Y WIDTH HEIGHT [WM_CLASS]
Prints "ready <xid> <x> <y> <width> <height>" once mapped and placed, then
"click <root-x> <root-y>" for every button press and "key <name>" for every key
press it receives. Painted solid magenta so
screenshots show whether it is visible through windows above it.
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11, GLib, Gtk  # noqa: E402,F401

x, y, width, height = (int(value) for value in sys.argv[1:5])
wm_class = sys.argv[5] if len(sys.argv) > 5 else None


def say(line):
    print(line, flush=True)


window = Gtk.Window(title="e2e-helper")
window.set_decorated(False)
if wm_class:
    # Instance and class, as an application would set them before its window is realized.
    window.set_wmclass(wm_class.lower(), wm_class)
window.set_size_request(width, height)
window.set_resizable(False)
window.move(x, y)
window.add_events(Gdk.EventMask.BUTTON_PRESS_MASK | Gdk.EventMask.KEY_PRESS_MASK)

css = Gtk.CssProvider()
css.load_from_data(b"window { background-color: #ff00ff; }")
Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), css, Gtk.STYLE_PROVIDER_PRIORITY_USER)


def on_press(_widget, event):
    say(f"click {int(event.x_root)} {int(event.y_root)}")
    return True


def on_key(_widget, event):
    say(f"key {Gdk.keyval_name(event.keyval)}")
    return True


def report_ready():
    gdk_window = window.get_window()
    origin = gdk_window.get_origin()
    # The window manager may have placed it elsewhere; put it where asked.
    if (origin.x, origin.y) != (x, y):
        window.move(x, y)
        return True
    say(f"ready {gdk_window.get_xid()} {origin.x} {origin.y} {window.get_allocated_width()} {window.get_allocated_height()}")
    return False


def on_map(_widget, _event):
    GLib.timeout_add(100, report_ready)
    return False


window.connect("button-press-event", on_press)
window.connect("key-press-event", on_key)
window.connect("map-event", on_map)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
