#include "notch/notch_geometry.hpp"

#include <algorithm>

namespace ombrel {

Json to_json(const NotchGeometry& geometry) {
  Json object = Json::object();
  object["menuBarHeight"] = geometry.menu_bar_height;
  object["notchWidth"] = geometry.notch_width;
  object["hasNotch"] = geometry.has_notch;
  return object;
}

NotchGeometry geometry_from_screen(const ScreenMetrics& screen) {
  const NotchGeometry defaults;
  NotchGeometry result;
  const double menu_bar = screen.work_area.y - screen.notch_top.value_or(screen.frame.y);
  result.menu_bar_height = menu_bar > 0 ? menu_bar : std::max(screen.top_inset, defaults.menu_bar_height);
  const bool measurable_notch =
      screen.top_inset > 0 && screen.top_left_area_width > 0 && screen.top_right_area_width > 0;
  result.notch_width = measurable_notch
                           ? screen.frame.width - screen.top_left_area_width - screen.top_right_area_width
                           : defaults.notch_width;
  result.has_notch = screen.top_inset > 0;
  return result;
}

}  // namespace ombrel
