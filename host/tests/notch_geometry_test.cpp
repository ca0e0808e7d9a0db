#include "notch/notch_geometry.hpp"

#include <gtest/gtest.h>

namespace ombrel {
namespace {

TEST(NotchGeometryJson, MembersInWireOrderWithTheirTypes) {
  const struct {
    NotchGeometry geometry;
    const char* wire;
  } cases[] = {
      {NotchGeometry{}, R"({"menuBarHeight":38.0,"notchWidth":190.0,"hasNotch":false})"},
      {NotchGeometry{.menu_bar_height = 24.5, .notch_width = 185.25, .has_notch = true},
       R"({"menuBarHeight":24.5,"notchWidth":185.25,"hasNotch":true})"},
  };
  for (const auto& c : cases) {
    const Json json = to_json(c.geometry);
    EXPECT_EQ(json.dump(), c.wire);
    EXPECT_TRUE(json["menuBarHeight"].is_number_float());
    EXPECT_TRUE(json["notchWidth"].is_number_float());
    EXPECT_TRUE(json["hasNotch"].is_boolean());
  }
}

}  // namespace
}  // namespace ombrel
