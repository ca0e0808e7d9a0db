#include "notch/painted_height.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace ombrel {
namespace {

TEST(PaintedHeight, ZonePlusOverhangCappedAtTheWindow) {
  constexpr std::uint32_t max = std::numeric_limits<std::uint32_t>::max();
  const struct {
    std::uint32_t zone;
    std::uint32_t window;
    std::uint32_t expected;
  } cases[] = {
      {38, 580, 102},                                     // collapsed: the menu bar plus the hint below it
      {0, 580, 64},    {380, 580, 444},                   // a card
      {516, 580, 580},                                    // exactly reaches the bottom
      {517, 580, 580}, {580, 580, 580}, {max, 580, 580},  // no wrap-around
      {38, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "zone " << c.zone << " in " << c.window);
    EXPECT_EQ(painted_height(c.zone, c.window), c.expected);
  }
}

}  // namespace
}  // namespace ombrel
