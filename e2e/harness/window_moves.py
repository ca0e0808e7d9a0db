"""Reports, as they happen, where a top-level window is and when a window manager's move takes the keyboard.

  window_moves.py WINDOW_ID

Prints "ready X Y" once it listens, then "at X Y" whenever the window's position on the screen changes.
It listens to the window and to the frame a window manager put it in: during an interactive move openbox
moves only the frame and tells the window where it went once the move ends. Prints "grabbed" when a grab
takes the keyboard from the window (a window manager's interactive move begins so) and "ungrabbed" when it
gives it back. Ends when the window goes.
"""
import ctypes
import sys

StructureNotifyMask = 1 << 17
FocusChangeMask = 1 << 21
FocusIn, FocusOut, DestroyNotify, ConfigureNotify = 9, 10, 17, 22
NotifyGrab, NotifyUngrab = 1, 2


class XAnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong)]


class XConfigureEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int)]


class XFocusChangeEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("mode", ctypes.c_int),
                ("detail", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("any", XAnyEvent), ("configure", XConfigureEvent),
                ("focus", XFocusChangeEvent), ("pad", ctypes.c_long * 24)]


def main():
    window = int(sys.argv[1], 0)
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    xlib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                           ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
    xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p),
                                ctypes.POINTER(ctypes.c_uint)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open display")
    root = xlib.XDefaultRootWindow(display)

    def position():
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not xlib.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                          ctypes.byref(child)):
            sys.exit("the window is gone")
        return x.value, y.value

    def parent_of(child):
        root_out, parent, children, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p(), ctypes.c_uint()
        if not xlib.XQueryTree(display, child, ctypes.byref(root_out), ctypes.byref(parent), ctypes.byref(children),
                               ctypes.byref(count)):
            sys.exit("the window is gone")
        if children.value:
            xlib.XFree(children)
        return parent.value

    # The window and every ancestor below the root (the manager's frame): selected before the position is
    # read, so no move falls between the two.
    xlib.XSelectInput(display, window, StructureNotifyMask | FocusChangeMask)
    watched = parent_of(window)
    while watched != root:
        xlib.XSelectInput(display, watched, StructureNotifyMask)
        watched = parent_of(watched)
    last = position()
    print("ready %d %d" % last, flush=True)
    event = XEvent()
    while True:
        xlib.XNextEvent(display, ctypes.byref(event))
        if event.type == ConfigureNotify:
            now = position()
            if now != last:
                last = now
                print("at %d %d" % now, flush=True)
        elif event.type == FocusOut and event.focus.window == window and event.focus.mode == NotifyGrab:
            print("grabbed", flush=True)
        elif event.type == FocusIn and event.focus.window == window and event.focus.mode == NotifyUngrab:
            print("ungrabbed", flush=True)
        elif event.type == DestroyNotify and event.any.window == window:
            return


main()
