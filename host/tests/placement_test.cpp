/*
 * Checks the arithmetic that places a window at the top centre of a monitor. Horizontal centring
 * is tested on its own first, then with the monitor's origin added, and last comes the choice of a
 * top edge below panels. The limits of int are covered too, because monitor widths arrive as
 * 64-bit values.
 */
#include "notch/placement.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace ombrel {
namespace {

struct PlacementCase {
  std::int64_t monitor_width_px;
  double scale_factor;
  int window_width;
  int expected_x;
};

// The width is divided by the scale before centring: 1920 / 1.25 = 1536, and (1536 - 520) / 2 =
// 508. A monitor narrower than the window gives a negative x, so the window overhangs both sides
// equally.
TEST(CentredWindowX, CentresAndRoundsHalvesAwayFromZero) {
  constexpr int int_max = std::numeric_limits<int>::max();
  const PlacementCase cases[] = {
      {3024, 2.0, 520, 496},  // 1512 points wide
      {1513, 1.0, 520, 497},  // 496.5 rounds up
      {1512, 1.0, 520, 496},
      {1920, 1.25, 520, 508},  // fractional scale: 1536 points
      {2880, 1.5, 480, 720},   // another window width
      {520, 1.0, 520, 0},
      {521, 1.0, 520, 1},    // 0.5 → 1
      {519, 1.0, 520, -1},   // -0.5 → -1, not 0
      {517, 1.0, 520, -2},   // -1.5 → -2
      {500, 1.0, 520, -10},  // narrower than the window
      {0, 1.0, 520, -260},
      {std::numeric_limits<std::int64_t>::max(), 1.0, 520, int_max},  // saturates instead of overflowing
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.monitor_width_px << " px at scale " << c.scale_factor << ", window "
                                    << c.window_width);
    EXPECT_EQ(centred_window_x(c.monitor_width_px, c.scale_factor, c.window_width), c.expected_x);
  }
}

// The origin is added to the centred x without being scaled: 2560 + (3024 / 2 - 520) / 2 = 3056.
// The sum must saturate as well, since int_max - 10 + 496 does not fit in an int.
TEST(TopCentrePosition, CentresOnTheMonitorWhereverItLiesOnTheDesktop) {
  constexpr int int_max = std::numeric_limits<int>::max();
  const struct {
    const char* layout;
    int origin_x, origin_y;
    std::int64_t width_px;
    double scale_factor;
    WindowPosition expected;
  } cases[] = {
      {"the only monitor", 0, 0, 3024, 2.0, {496, 0}},
      {"right of a 1920-point monitor", 1920, 0, 1512, 1.0, {2416, 0}},
      {"below a 1080-point monitor", 0, 1080, 1512, 1.0, {496, 1080}},
      {"right of and below others, scaled", 2560, 1440, 3024, 2.0, {3056, 1440}},
      {"left of and above the desktop's origin", -1512, -982, 1512, 1.0, {-1016, -982}},
      {"far right, saturating", int_max - 10, 0, 1512, 1.0, {int_max, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    EXPECT_EQ(top_centre_position(c.origin_x, c.origin_y, c.width_px, c.scale_factor, 520), c.expected);
  }
}

// A work area top counts only when it lies below the monitor's top and within its upper half. At
// 491 of 982 points it is already too low, and the monitor's own top is used. With no height there
// is no upper half, so 32 is ignored.
TEST(TopBelowPanels, HangsBelowWhatReservesTheMonitorsTopEdge) {
  const struct {
    const char* desktop;
    int monitor_top, monitor_height, work_area_top;
    int expected;
  } cases[] = {
      {"no panel", 0, 982, 0, 0},
      {"GNOME Shell's bar", 0, 982, 32, 32},
      {"a 50-point Plasma panel", 0, 982, 50, 50},
      {"a monitor below another, with a panel", 1080, 982, 1113, 1113},
      {"a work area starting above the monitor", 1080, 982, 0, 1080},
      {"a work area in the monitor's lower half", 0, 982, 491, 0},
      {"a monitor of no height", 0, 0, 32, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desktop);
    EXPECT_EQ(top_below_panels(c.monitor_top, c.monitor_height, c.work_area_top), c.expected);
  }
}

}  // namespace
}  // namespace ombrel
