#include "notch/notch_geometry.hpp"

namespace ombrel {

Json to_json(const NotchGeometry& geometry) {
  Json object = Json::object();
  object["menuBarHeight"] = geometry.menu_bar_height;
  object["notchWidth"] = geometry.notch_width;
  object["hasNotch"] = geometry.has_notch;
  return object;
}

}  // namespace ombrel
