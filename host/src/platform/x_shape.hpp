#pragma once
// A window's bounding shape set on the X server alone. GDK, told of a shape, also clips its own drawing to
// it, and GTK 3 then leaves rows of a GL-drawn window unpainted; set behind its back, GDK keeps drawing the
// whole window and the X server shows only the shape.

#include <gdk/gdk.h>

#include <optional>
#include <vector>

namespace ombrel::platform {

struct ShapeRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The window shows only `rects` (window coordinates), or all of itself for nullopt. false: not an X11
// window, or no SHAPE extension on its display.
bool set_bounding_shape(GdkWindow* window, const std::optional<std::vector<ShapeRect>>& rects);

}  // namespace ombrel::platform
