#include "notch/notch_outline.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ombrel {
namespace {

bool covers(const std::vector<OutlineRect>& rows, int x, int y) {
  for (const auto& r : rows) {
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
  }
  return false;
}

TEST(NotchOutline, CornerRadiusOfCollapsedAndCardShapes) {
  EXPECT_EQ(notch_corner_radius(38), 12);
  EXPECT_EQ(notch_corner_radius(64), 12);
  EXPECT_EQ(notch_corner_radius(400), 20);
}

// The collapsed 254 × 38 notch in the 520-wide window spans x 133–387; its shoulders reach 10 further out.
TEST(NotchOutline, HoldsTheBodyAndShouldersAndNothingElse) {
  const auto rows = notch_outline(520, 254, 38);
  const struct {
    int x;
    int y;
    bool inside;
  } cases[] = {
      {133, 20, true},  {386, 20, true},   // the body's sides
      {132, 20, false}, {387, 20, false},  // just beside them, below the shoulders
      {260, 37, true},                     // the bottom edge's middle
      {133, 37, false}, {386, 37, false},  // the rounded bottom corners
      {137, 37, false}, {145, 37, true},   // the curve: 12 points of radius
      {127, 0, true},   {393, 0, true},    // the shoulders along the top edge
      {125, 0, false},  {394, 0, false},   // the shoulders' transparent quarter discs reach the top
      {132, 5, true},   {387, 5, true},    // half-way down, the shoulders hug the body
      {130, 5, false},  {389, 5, false},
      {132, 9, false},  {387, 9, false},  // at their foot the body's side goes straight down
      {260, 38, false}, {0, 0, false},    // below the shape, the window's corner
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(covers(rows, c.x, c.y), c.inside);
  }
}

TEST(NotchOutline, MergesEqualRowsAndStaysInsideTheWindow) {
  // A card of 440 × 400: the straight part is one rectangle.
  const auto card = notch_outline(520, 440, 400);
  ASSERT_FALSE(card.empty());
  bool one_tall_row = false;
  for (const auto& r : card) one_tall_row = one_tall_row || (r.x == 40 && r.width == 440 && r.height > 300);
  EXPECT_TRUE(one_tall_row);
  // Wider than the window: cut at its edges, shoulders included.
  for (const auto& r : notch_outline(520, 600, 100)) {
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, 520);
  }
  EXPECT_TRUE(notch_outline(520, 254, 0).empty());
}

}  // namespace
}  // namespace ombrel
