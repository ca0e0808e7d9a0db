/*
 * Checks how a companion picture becomes coloured device-pixel rectangles, and which part names a
 * sheet accepts. The geometry cases use a small sheet parsed from text, so results can be worked
 * out by hand; the name checks use the program's built-in sheet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprite/sprite_sheet.hpp"

namespace ombrel {
namespace {

// A 4 × 4 frame whose cells are easy to follow; the breath's origin (10, 16) is the real sprite's.
constexpr const char* kFixtureSprite = R"({
  "frame": {"x": 0, "y": 0, "width": 4, "height": 4},
  "colors": {"body": "#fff", "face": "#0a0a0c", "overlay": "#ffffff"},
  "body": [[0, 0, 4, 4]],
  "bodyVariants": {"tall": {"replaces": 0, "rect": [8, 12, 4, 4]}},
  "face": {"eye": [[1, 1]]},
  "overlay": {"spark": [[5, 0]]},
  "faces": {}
})";

// Writes the cells as "x,y,WxH" in the order they were returned, so drawing order is compared as
// well.
std::string cells_of(const SpriteSheet& sheet, const WingCompanion& picture, double scale) {
  std::string out;
  for (const DeviceCell& cell : companion_cells(sheet, picture, scale)) {
    if (!out.empty()) out += " ";
    out += std::to_string(cell.rect.x) + "," + std::to_string(cell.rect.y) + "," +
           std::to_string(cell.rect.width) + "x" + std::to_string(cell.rect.height);
    // Marks face cells by colour: the fixture's face has red 0x0a, while its body and overlay are
    // white.
    if (cell.color.red == 0x0a) out += "f";
  }
  return out;
}

TEST(WingSprite, CellsLandOnTheDevicePixelsThePageFills) {
  const SpriteSheet sheet = sprite_sheet_from(kFixtureSprite);
  // For breathing, the tall body spans 8 to 12 across and 12 to 16 down. Halved about x = 10 it
  // spans 9 to 11; stretched by 1.5 about y = 16 it spans 10 to 16, hence "9,10,2x6". A stretch of
  // 0 leaves no width, so no cell is returned.
  const struct {
    const char* name;
    WingCompanion picture;
    double scale;
    const char* expected;
  } cases[] = {
      // 1.25 points a cell, the box moved to the whole pixel (10, 6): the eye's edges at 11.25 and 12.5
      // round to 11 and 13, at 7.25 and 8.5 to 7 and 9.
      {"fractional unit",
       {.box = {10, 5.5, 5, 5}, .body = "body", .face = {"eye"}, .overlay = {"spark"}},
       1,
       "10,6,5x5 11,7,2x2f 16,6,2x1"},
      {"twice the pixels",
       {.box = {10, 5.5, 5, 5}, .body = "body", .face = {}, .overlay = {}},
       2,
       "20,11,10x10"},
      {"a glide of 0.4 cells moves half a point",
       {.box = {10, 5.5, 5, 5}, .body = "body", .face = {}, .overlay = {}, .dx = 0.4},
       1,
       "11,6,5x5"},
      // Body and face grow about (10, 16); the overlay does not breathe.
      {"breathing",
       {.box = {0, 0, 4, 4}, .body = "tall", .face = {}, .overlay = {"spark"}, .sx = 0.5, .sy = 1.5},
       1,
       "9,10,2x6 5,0,1x1"},
      {"breathed to nothing",
       {.box = {0, 0, 4, 4}, .body = "body", .face = {}, .overlay = {}, .sx = 0},
       1,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cells_of(sheet, c.picture, c.scale), c.expected);
  }
}

TEST(WingSprite, TheInterfaceSpriteAndItsPartNames) {
  const SpriteSheet& sheet = companion_sprite();
  EXPECT_EQ(sheet.frame.width, 16);
  // The box stays empty because these pictures are told apart by their part names alone.
  const auto picture = [](std::string body, std::vector<std::string> face, std::vector<std::string> overlay) {
    return WingCompanion{
        .box = {}, .body = std::move(body), .face = std::move(face), .overlay = std::move(overlay)};
  };
  const WingCompanion resting = picture("bodyEarUp", {"eyeRings", "mouth"}, {});
  EXPECT_TRUE(knows_parts(sheet, resting));
  // The ear-up variant replaces the first body rect only.
  ASSERT_EQ(sheet.bodies.at("bodyEarUp").size(), sheet.bodies.at("body").size());
  // The first rect must differ and the second must still match, which shows that the variant kept
  // the rest of the body in place.
  EXPECT_NE(sheet.bodies.at("bodyEarUp")[0].y, sheet.bodies.at("body")[0].y);
  EXPECT_EQ(sheet.bodies.at("bodyEarUp")[1].x, sheet.bodies.at("body")[1].x);
  // One unknown name is enough to refuse a picture, whether it is the body, a later face part or
  // an empty overlay name next to a valid one.
  for (const WingCompanion& unknown : {picture("bodyX", {}, {}), picture("body", {"eyeRings", "nose"}, {}),
                                       picture("body", {}, {"sparkleLeft", ""})}) {
    EXPECT_FALSE(knows_parts(sheet, unknown));
  }
}

}  // namespace
}  // namespace ombrel
