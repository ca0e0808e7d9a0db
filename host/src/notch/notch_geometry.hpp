#pragma once

#include "app/json.hpp"

namespace ombrel {

// What the page needs to draw its collapsed shape, in logical points.
struct NotchGeometry {
  double menu_bar_height = 38;
  double notch_width = 190;
  bool has_notch = false;
};

// {"menuBarHeight", "notchWidth", "hasNotch"} in that order.
Json to_json(const NotchGeometry& geometry);

}  // namespace ombrel
