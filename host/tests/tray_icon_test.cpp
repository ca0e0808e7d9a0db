/*
 * Checks the tray icon three ways: its pixels against a cell map written out by hand, its drawing
 * from small sprite data, and its SVG text against the pixels. Each map cell stands for a block of
 * 2 × 2 pixels, so the 20 × 16 grid becomes an image of 40 × 32. The SVG test takes the pixels as
 * its reference, so it relies on the first test for what they should look like.
 */
#include "tray/tray_icon.hpp"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace ombrel {
namespace {

// The lit cells of the resting companion on its 20 × 16 grid, row by row, as inclusive column ranges.
const std::array<std::vector<std::pair<int, int>>, 16> kLitCells = {{
    {},
    {},
    {},
    {{4, 6}, {13, 15}},
    {{3, 16}},
    {{2, 17}},
    {{2, 17}},
    {{2, 5}, {8, 12}, {15, 17}},
    {{2, 4}, {6, 7}, {9, 11}, {13, 14}, {16, 17}},
    {{2, 4}, {6, 6}, {9, 11}, {13, 13}, {16, 17}},
    {{2, 5}, {8, 12}, {15, 17}},
    {{2, 17}},
    {{2, 8}, {11, 17}},
    {{3, 16}},
    {{4, 15}},
    {{5, 7}, {12, 14}},
}};

// Both ends of a range are lit, so {6, 6} in row 9 is the one column 6, and a row without ranges
// is dark. A row outside 0 to 15 makes at() throw.
bool lit(int column, int row) {
  for (const auto& [from, to] : kLitCells.at(static_cast<std::size_t>(row))) {
    if (column >= from && column <= to) return true;
  }
  return false;
}

TEST(TrayIcon, IsTheRestingCompanionBlackOnTransparent) {
  const TrayIcon icon = tray_icon();
  // 40 × 32 pixels of four bytes each. It is an ASSERT because the loop below indexes the buffer
  // without bounds checks.
  ASSERT_EQ(icon.rgba.size(), 5120u);
  for (int y = 0; y < TrayIcon::height; ++y) {
    for (int x = 0; x < TrayIcon::width; ++x) {
      const std::size_t at = TrayIcon::offset(x, y);
      const std::array<int, 4> pixel{icon.rgba[at], icon.rgba[at + 1], icon.rgba[at + 2], icon.rgba[at + 3]};
      // Halving maps a pixel to its cell: pixel (13, 6) falls in column 6 of row 3, which is lit,
      // and pixel (14, 6) in column 7, which is not.
      const std::array<int, 4> expected{0, 0, 0, lit(x / 2, y / 2) ? 255 : 0};
      ASSERT_EQ(pixel, expected) << "pixel " << x << "," << y;
    }
  }
}

TEST(TrayIcon, FollowsTheSpriteDataItIsGiven) {
  // One body cell, one face pixel cut out of it, and marks outside the grid that are not drawn.
  const TrayIcon icon = tray_icon_from(R"({
    "body": [[0, 0, 2, 1], [19, 15, 3, 3], [-1, 4, 1, 1]],
    "face": {"eye": [[1, 0]], "unused": [[0, 0]]},
    "faces": {"rest": ["eye"]}
  })");
  std::vector<std::pair<int, int>> opaque;
  for (int y = 0; y < TrayIcon::height; ++y) {
    for (int x = 0; x < TrayIcon::width; ++x) {
      if (icon.opaque(x, y)) opaque.emplace_back(x, y);
    }
  }
  // Cell (0, 0) stays, because "unused" is not listed in the rest face, and cell (1, 0) is cut out
  // by the eye. The 3 × 3 block at (19, 15) keeps only its corner cell, pixels 38 to 39 by 30 to
  // 31.
  EXPECT_EQ(opaque, (std::vector<std::pair<int, int>>{
                        {0, 0}, {1, 0}, {0, 1}, {1, 1}, {38, 30}, {39, 30}, {38, 31}, {39, 31}}));
  EXPECT_ANY_THROW((void)tray_icon_from(R"({"body": []})"));
}

TEST(TrayIconSvg, CoversExactlyTheOpaquePixels) {
  const TrayIcon icon = tray_icon();
  const std::string svg = tray_icon_svg(icon);
  EXPECT_NE(svg.find(R"(viewBox="0 0 40 32")"), std::string::npos);

  // One counter per pixel, found by dividing the byte offset by four.
  std::vector<int> covered(TrayIcon::offset(0, TrayIcon::height) / 4, 0);
  const std::regex rect(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="#000000"/>)re");
  int rects = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator();
       ++it, ++rects) {
    const int x0 = std::stoi((*it)[1]);
    const int y0 = std::stoi((*it)[2]);
    for (int y = y0; y < y0 + std::stoi((*it)[4]); ++y) {
      for (int x = x0; x < x0 + std::stoi((*it)[3]); ++x) {
        // Counting instead of marking makes overlapping rectangles show up as 2.
        ++covered.at(TrayIcon::offset(x, y) / 4);
      }
    }
  }
  // If the pattern matched nothing, this stops the test with one failure instead of one for each
  // opaque pixel.
  ASSERT_GT(rects, 0);
  for (int y = 0; y < TrayIcon::height; ++y) {
    for (int x = 0; x < TrayIcon::width; ++x) {
      EXPECT_EQ(covered[TrayIcon::offset(x, y) / 4], icon.opaque(x, y) ? 1 : 0) << "pixel " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace ombrel
