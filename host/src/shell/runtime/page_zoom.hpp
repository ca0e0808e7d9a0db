#pragma once
// WebKit lays every page out at the desktop's font resolution over 96 dpi (Xft.dpi: 120 for GNOME's Large
// Text, 144 or 192 for larger): one CSS pixel, the program's point, is that many GDK pixels, on top of GDK's
// own window scale. The shell multiplies the points it is given by this zoom wherever it sizes a window,
// cuts a shape or draws, so the windows, the hover zone and the host's own drawing keep the page's size.

namespace ombrel::shell {

// GDK pixels per point, read once on the main thread after GTK is up; 1 where GTK knows no resolution.
double page_zoom();

// `points` in whole GDK pixels, rounded to the nearest.
int to_gdk_pixels(double points);

}  // namespace ombrel::shell
