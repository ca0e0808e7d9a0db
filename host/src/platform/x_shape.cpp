/*
 * Sends a window's bounding shape straight to the X server through the SHAPE extension, replacing
 * any earlier one.
 */
#include "platform/x_shape.hpp"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

#include "platform/gdk_x11.hpp"

namespace ombrel::platform {

bool set_bounding_shape(GdkWindow* window, const std::optional<std::vector<ShapeRect>>& rects) {
  if (!is_x11_window(window)) return false;
  Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(window));
  int event_base = 0;
  int error_base = 0;
  if (XShapeQueryExtension(display, &event_base, &error_base) == False) return false;
  const Window xid = gdk_x11_window_get_xid(window);
  if (!rects) {
    // A mask of None removes the shape, giving the window back its full rectangle. An empty list
    // differs: it sets an empty region, so nothing shows.
    XShapeCombineMask(display, xid, ShapeBounding, 0, 0, None, ShapeSet);
    return true;
  }
  std::vector<XRectangle> x_rects;
  x_rects.reserve(rects->size());
  for (const ShapeRect& r : *rects) {
    // X rectangles have 16-bit fields, so positions must lie within -32768..32767 and sizes within
    // 0..65535.
    x_rects.push_back(XRectangle{static_cast<short>(r.x), static_cast<short>(r.y),
                                 static_cast<unsigned short>(r.width),
                                 static_cast<unsigned short>(r.height)});
  }
  XShapeCombineRectangles(display, xid, ShapeBounding, 0, 0, x_rects.data(), static_cast<int>(x_rects.size()),
                          ShapeSet, Unsorted);
  return true;
}

}  // namespace ombrel::platform
