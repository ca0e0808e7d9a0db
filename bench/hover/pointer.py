"""Moves the pointer on command and says when the X server has done it.

Reads lines "rel DX DY" (motion through the XTest device, as a mouse moves) or
"warp X Y" (a warp, which reports no motion) from stdin; after each, waits until
the server has processed it and prints the wall-clock time in milliseconds.
"""
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                             ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeRelativeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open display")
root = x11.XDefaultRootWindow(display)
print("ready", flush=True)
for line in sys.stdin:
    command, a, b = line.split()
    if command == "rel":
        xtst.XTestFakeRelativeMotionEvent(display, int(a), int(b), 0)
    elif command == "warp":
        x11.XWarpPointer(display, 0, root, 0, 0, 0, 0, int(a), int(b))
    else:
        sys.exit(f"unknown command {command}")
    x11.XSync(display, 0)
    print(f"{time.time() * 1000:.3f}", flush=True)
