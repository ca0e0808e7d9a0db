"""A native Wayland window that reports the clicks and keys it receives.

Usage: wayland_window.py [APP_ID]   (the app id the compositor lists it by)
Runs with GDK_BACKEND=wayland. A Wayland client cannot place its window, so it
asks to be maximized: on an output without panels (and with no title bar, as the
stages configure their compositors) its coordinates are then the output's.
Prints "ready <width> <height>" once mapped, then "click <x> <y>" for every
button press, "pointer <x> <y>" for pointer motion, "key <name>" for every key
press and "focus in"/"focus out" when the keyboard comes and goes.
Painted solid magenta so screenshots show where it is.
"""
import os
import sys

os.environ["GDK_BACKEND"] = "wayland"

import gi  # noqa: E402

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import GLib  # noqa: E402

# GDK names the toplevel after the program, read when it opens the display (on importing Gtk).
GLib.set_prgname(sys.argv[1] if len(sys.argv) > 1 else "e2e-wayland-window")
from gi.repository import Gdk, Gtk  # noqa: E402

if "Wayland" not in type(Gdk.Display.get_default()).__name__:
    sys.exit(f"not a Wayland display: {type(Gdk.Display.get_default()).__name__}")


def say(line):
    print(line, flush=True)


window = Gtk.Window(title="e2e-wayland-helper")
window.set_decorated(False)
window.set_default_size(400, 300)
window.maximize()
window.add_events(Gdk.EventMask.BUTTON_PRESS_MASK | Gdk.EventMask.KEY_PRESS_MASK | Gdk.EventMask.POINTER_MOTION_MASK)

css = Gtk.CssProvider()
css.load_from_data(b"window { background-color: #ff00ff; }")
Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), css, Gtk.STYLE_PROVIDER_PRIORITY_USER)


def on_press(_widget, event):
    say(f"click {int(event.x)} {int(event.y)}")
    return True


def on_motion(_widget, event):
    say(f"pointer {int(event.x)} {int(event.y)}")
    return False


def on_key(_widget, event):
    say(f"key {Gdk.keyval_name(event.keyval)}")
    return True


def on_focus(_widget, event):
    say("focus in" if event.in_ else "focus out")
    return False


def report_ready():
    # Ready once the compositor has answered the maximize request (a tiling one tiles it instead).
    if not window.get_window().get_state() & (Gdk.WindowState.MAXIMIZED | Gdk.WindowState.TILED):
        return True
    say(f"ready {window.get_allocated_width()} {window.get_allocated_height()}")
    return False


window.connect("button-press-event", on_press)
window.connect("motion-notify-event", on_motion)
window.connect("key-press-event", on_key)
window.connect("focus-in-event", on_focus)
window.connect("focus-out-event", on_focus)
window.connect("map-event", lambda *_: GLib.timeout_add(100, report_ready) and False)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
