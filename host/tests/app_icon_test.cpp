/*
 * Checks the icon drawing pixel by pixel and its SVG form rectangle by rectangle. A sprite of a
 * single body cell gives results small enough to work out by hand, for the raster and the SVG
 * alike. The real companion sprite is then drawn at several sizes to check its extent, its
 * centring and its colours.
 */
#include "icon/app_icon.hpp"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <set>
#include <string>
#include <tuple>

namespace ombrel {
namespace {

// One body cell: the outline takes its four sides, not its corners.
constexpr std::string_view kOneCell = R"({
  "frame": {"x": 5, "y": 5, "width": 1, "height": 1},
  "colors": {"body": "#123", "face": "#abcdef"},
  "body": [[5, 5, 1, 1]],
  "face": {},
  "faces": {"rest": []}
})";

std::array<int, 4> pixel(const AppIcon& icon, int x, int y) {
  const std::size_t at = icon.offset(x, y);
  return {icon.rgba[at], icon.rgba[at + 1], icon.rgba[at + 2], icon.rgba[at + 3]};
}

TEST(AppIcon, DrawsWholeCellsInTheSpriteColoursWithAnOutline) {
  const AppIcon icon = app_icon(sprite_cells_at_rest(kOneCell), 10);  // 3 × 3 cells of 3 pixels, centred
  constexpr std::array<int, 4> kBody{0x11, 0x22, 0x33, 255};
  constexpr std::array<int, 4> kFace{0xab, 0xcd, 0xef, 255};
  constexpr std::array<int, 4> kClear{0, 0, 0, 0};
  // Nine of the ten pixels are used, starting at 0: the outline covers 0 to 2 and 6 to 8, the body
  // 3 to 5. So (2, 2) and (6, 6) lie in the empty corner cells, and column 9 and row 9 are left
  // over. The short colour "#123" doubles each digit to 11 22 33.
  const struct {
    int x, y;
    std::array<int, 4> expected;
  } cases[] = {
      {3, 3, kBody},  {5, 5, kBody},  {2, 4, kFace},  {6, 4, kFace},  {4, 2, kFace},  {4, 8, kFace},
      {0, 0, kClear}, {2, 2, kClear}, {6, 6, kClear}, {9, 4, kClear}, {4, 9, kClear},
  };
  ASSERT_EQ(icon.rgba.size(), 400u);
  for (const auto& c : cases) EXPECT_EQ(pixel(icon, c.x, c.y), c.expected) << "pixel " << c.x << "," << c.y;
}

struct Bounds {
  // Starts inside out, so the first opaque pixel sets all four sides. An icon with nothing drawn
  // keeps right below left and fails the size checks.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

Bounds opaque_bounds(const AppIcon& icon) {
  Bounds b;
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size; ++x) {
      if (icon.rgba[icon.offset(x, y) + 3] == 0) continue;
      b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
    }
  }
  return b;
}

TEST(AppIcon, TheCompanionIsCentredAtEveryInstalledSize) {
  const SpriteCells companion = companion_at_rest();
  // The outlined companion is 18 × 15 cells; at 16 pixels the edge clips its outline's sides.
  const struct {
    // Cells are whole pixels, as many as fit the 18 columns: 64 / 18 gives 3, so 54 × 45, and 256
    // / 18 gives 14, so 252 × 210. At 16 a cell is still one pixel, and two of the 18 columns fall
    // outside.
    int size, width, height;
  } cases[] = {{16, 16, 15}, {24, 18, 15},    {32, 18, 15},   {48, 36, 30},
               {64, 54, 45}, {128, 126, 105}, {256, 252, 210}};
  for (const auto& c : cases) {
    const AppIcon icon = app_icon(companion, c.size);
    ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(c.size * c.size * 4));
    const Bounds b = opaque_bounds(icon);
    EXPECT_EQ(b.right - b.left + 1, c.width) << c.size;
    EXPECT_EQ(b.bottom - b.top + 1, c.height) << c.size;
    // Compares the left margin with the right one. An odd remainder cannot be split evenly: 15
    // rows in 24 pixels leave 9, so 4 and 5, hence the tolerance of 1.
    EXPECT_LE(std::abs(b.left - (c.size - 1 - b.right)), 1) << c.size;
    EXPECT_LE(std::abs(b.top - (c.size - 1 - b.bottom)), 1) << c.size;
    for (std::size_t at = 0; at < icon.rgba.size(); at += 4) {
      const Rgb rgb{icon.rgba[at], icon.rgba[at + 1], icon.rgba[at + 2]};
      // Each pixel is either fully transparent with the default colour or fully opaque in one of
      // the two sprite colours; a blended edge would fail here.
      const bool clear = icon.rgba[at + 3] == 0 && rgb == Rgb{};
      const bool drawn =
          icon.rgba[at + 3] == 255 && (rgb == companion.body_color || rgb == companion.face_color);
      ASSERT_TRUE(clear || drawn) << c.size << " px, byte " << at;
    }
  }
}

TEST(AppIconSvg, OneRectanglePerRunOfACellColour) {
  const std::string svg = app_icon_svg(sprite_cells_at_rest(kOneCell));
  // The body cell at 5, 5 plus one outline cell on each side gives an origin of 4, 4 and a width
  // of 3.
  EXPECT_NE(svg.find(R"(viewBox="4 4 3 3")"), std::string::npos) << svg;
  // A set, so the order in which the rectangles are written does not matter.
  std::set<std::tuple<int, int, int, std::string>> rects;
  // Ties the test to the attribute order, a height of 1 and lower-case six-digit colours; a
  // rectangle written otherwise is not collected and shows up as missing.
  const std::regex rect(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="1" fill="(#[0-9a-f]{6})"/>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator(); ++it) {
    rects.emplace(std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), (*it)[4]);
  }
  const std::set<std::tuple<int, int, int, std::string>> expected{{5, 4, 1, "#abcdef"},
                                                                  {4, 5, 1, "#abcdef"},
                                                                  {5, 5, 1, "#112233"},
                                                                  {6, 5, 1, "#abcdef"},
                                                                  {5, 6, 1, "#abcdef"}};
  EXPECT_EQ(rects, expected);
}

}  // namespace
}  // namespace ombrel
