"""Answers yes/no about the X display named by DISPLAY.

  wm          an EWMH window manager is running
  composited  a compositing manager owns the screen's _NET_WM_CM selection
"""
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11  # noqa: E402


def main():
    display = Gdk.Display.open(None) if Gdk.Display.get_default() is None else Gdk.Display.get_default()
    if display is None:
        sys.exit("cannot open display")
    screen = display.get_default_screen()
    question = sys.argv[1]
    if question == "wm":
        answer = GdkX11.X11Screen.get_window_manager_name(screen) not in ("", "unknown")
    elif question == "composited":
        answer = screen.is_composited()
    else:
        sys.exit(f"unknown question {question}")
    print("yes" if answer else "no")


main()
