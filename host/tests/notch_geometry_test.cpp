/*
 * Checks how the notch geometry is written as JSON for the page and how it is worked out from a
 * screen's measurements. The second part feeds in a frame, a work area, a top inset, the widths of
 * the two areas beside the housing and an optional top for the notch.
 */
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
    // Comparing the dumped text pins the member order as well as the values. A whole number such
    // as 38 must be held as floating point, or it would be written without its ".0".
    EXPECT_EQ(json.dump(), c.wire);
    EXPECT_TRUE(json["menuBarHeight"].is_number_float());
    EXPECT_TRUE(json["notchWidth"].is_number_float());
    EXPECT_TRUE(json["hasNotch"].is_boolean());
  }
}

// The height is the work area's top less the frame's, so 24 - 0 gives 24 on the second screen, and
// it wins over a differing inset. The width is what the two areas leave: 1512 - 600 - 700 = 212.
// The final member moves the starting point: under a 32-point bar, a notch at 32 has nothing left
// to fill and gets the default 38, while one at 0 gets 32.
TEST(GeometryFromScreen, MenuBarFromTheWorkAreaAndNotchFromTheTopAreas) {
  const ScreenRect frame{0, 0, 1512, 982};
  const ScreenRect below_37{0, 37, 1512, 945};
  const ScreenRect whole = frame;
  const struct {
    const char* name;
    ScreenMetrics screen;
    NotchGeometry expected;
  } cases[] = {
      {"notched: the housing lies between the two areas",
       {frame, below_37, 37, 660, 662, std::nullopt},
       {37, 190, true}},
      {"notched with other areas", {frame, below_37, 32, 600, 700, std::nullopt}, {37, 212, true}},
      {"no inset: no notch, whatever the areas say",
       {frame, below_37, 0, 660, 662, std::nullopt},
       {37, 190, false}},
      {"inset but a missing area: default width",
       {frame, below_37, 32, 0, 662, std::nullopt},
       {37, 190, true}},
      {"nothing reserves the top: 38", {frame, whole, 0, 0, 0, std::nullopt}, {38, 190, false}},
      {"nothing reserves the top, inset taller than 38",
       {frame, whole, 44, 660, 662, std::nullopt},
       {44, 190, true}},
      {"nothing reserves the top, inset shorter than 38",
       {frame, whole, 30, 660, 662, std::nullopt},
       {38, 190, true}},
      {"a panel at the bottom only", {frame, {0, 0, 1512, 950}, 0, 0, 0, std::nullopt}, {38, 190, false}},
      {"a screen right of another, with a 24-point strut",
       {{1512, 0, 1920, 1080}, {1512, 24, 1920, 1056}, 0, 0, 0, std::nullopt},
       {24, 190, false}},
      {"a notch kept below a 32-point top bar hangs from it",
       {frame, {0, 32, 1512, 950}, 0, 0, 0, 32},
       {38, 190, false}},
      {"a notch over a 32-point top bar", {frame, {0, 32, 1512, 950}, 0, 0, 0, 0}, {32, 190, false}},
      {"a notch below a 24-point bar on a screen right of another",
       {{1512, 0, 1920, 1080}, {1512, 24, 1920, 1056}, 0, 0, 0, 24},
       {38, 190, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const NotchGeometry g = geometry_from_screen(c.screen);
    // Exact comparison is fine here, since the expected values are whole numbers that floating
    // point holds exactly.
    EXPECT_EQ(g.menu_bar_height, c.expected.menu_bar_height);
    EXPECT_EQ(g.notch_width, c.expected.notch_width);
    EXPECT_EQ(g.has_notch, c.expected.has_notch);
  }
}

}  // namespace
}  // namespace ombrel
