"""Watches screen points for a while and prints each time one of them stops being dark.

  pixel_watch.py SECONDS X,Y [X,Y ...]

Reads the composited screen (the root window) every few milliseconds, so a frame in which a
window drew nothing is caught even when it lasts a single refresh. Prints one line per sample
in which a point was not dark ("<ms> <x>,<y> <r> <g> <b>"), then "samples <n>".
"""
import ctypes
import sys
import time

ZPixmap = 2
AllPlanes = 0xFFFFFFFF


def main():
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.c_void_p
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XGetPixel.restype = ctypes.c_ulong
    xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open display")
    root = xlib.XDefaultRootWindow(display)
    seconds = float(sys.argv[1])
    points = [tuple(int(v) for v in arg.split(",")) for arg in sys.argv[2:]]
    start = time.monotonic()
    samples = 0
    while time.monotonic() - start < seconds:
        for x, y in points:
            image = xlib.XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap)
            pixel = xlib.XGetPixel(image, 0, 0)
            xlib.XDestroyImage(image)
            r, g, b = (pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255
            if max(r, g, b) >= 40:
                print(f"{(time.monotonic() - start) * 1000:.0f} {x},{y} {r} {g} {b}", flush=True)
        samples += 1
        time.sleep(0.004)
    print(f"samples {samples}", flush=True)


main()
