"""Takes a window-manager state away from a window, as another program could.

Usage: wm_state.py XID above|sticky
  above   asks the manager to drop _NET_WM_STATE_ABOVE
  sticky  asks the manager to keep the window on the current workspace only
"""
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11  # noqa: E402

xid, what = int(sys.argv[1]), sys.argv[2]
display = Gdk.Display.get_default()
window = GdkX11.X11Window.foreign_new_for_display(display, xid)
if what == "above":
    window.set_keep_above(False)
elif what == "sticky":
    window.unstick()
else:
    sys.exit(f"unknown state {what}")
display.sync()
