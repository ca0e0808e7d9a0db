/*
 * Tests two stages of drawing the wings: decoding JSON arguments into a scene, and turning a
 * companion picture plus a sprite sheet into coloured rectangles in device pixels. Both table
 * tests flatten the result into one short string, so a case is little more than an input and the
 * expected text. The decoding cases patch one complete argument object, and the pixel cases use a
 * tiny sprite defined here. The last test checks part names against the sheet that
 * companion_sprite returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notch/wing_scene.hpp"
#include "notch/wing_sprite.hpp"

namespace ombrel {
namespace {

// A complete argument object that decodes without error. The colour mixes upper and lower case hex
// digits: #A1a1aa must come out as 161,161,170.
Json scene_args() {
  return Json::parse(R"({
    "shown": true,
    "shape": {"x": 133, "y": 0, "width": 254, "height": 38}, "radius": 12,
    "companion": {"box": {"x": 139, "y": 8.875, "width": 20, "height": 16.25}, "body": "body",
                  "face": ["eyeRings", "pupilRest", "mouth"], "overlay": [], "dx": 0, "dy": -0.5,
                  "sx": 0.98, "sy": 1.04, "opacity": 0.9},
    "countdown": {"text": "24:59", "centerX": 371, "baseline": 24, "fontSize": 13, "color": "#A1a1aa",
                  "opacity": 0.6}
  })");
}

// Reduces the decoder's three outcomes to text: the error message, "off" for a valid request
// without a scene, or a summary of the scene. The order of the checks matters, since the outer
// result must hold a value before the optional inside it can be read.
std::string decoded(const Json& args) {
  const auto scene = decode_wing_scene(ArgReader("paint_wings", args));
  if (!scene) return scene.error().text;
  if (!*scene) return "off";
  const WingScene& s = **scene;
  std::string out = "radius " + std::to_string(static_cast<int>(s.radius));
  if (s.companion) out += " companion " + s.companion->body + " " + std::to_string(s.companion->face.size());
  if (s.countdown) {
    out += " countdown " + s.countdown->text + " " + std::to_string(s.countdown->color.red) + "," +
           std::to_string(s.countdown->color.green) + "," + std::to_string(s.countdown->color.blue);
  }
  return out;
}

TEST(WingScene, DecodesWholeScenesAndRefusesBrokenOnes) {
  const std::string refused = "invalid args for command paint_wings: ";
  const struct {
    const char* name;
    // Merging goes through objects member by member but replaces arrays whole, so a patch of shape
    // with only a new width would keep its x, y and height. An empty object changes nothing.
    Json patch;  // merged into a whole scene; null members are removed
    std::string expected;
  } cases[] = {
      {"whole", Json::object(), "radius 12 companion body 3 countdown 24:59 161,161,170"},
      {"no countdown", {{"countdown", nullptr}}, "radius 12 companion body 3"},
      {"no companion", {{"companion", nullptr}}, "radius 12 countdown 24:59 161,161,170"},
      {"shown missing", {{"shown", nullptr}}, refused + "shown must be a boolean"},
      {"shown as text", {{"shown", "true"}}, refused + "shown must be a boolean"},
      {"shape missing", {{"shape", nullptr}}, refused + "shape must be an object"},
      {"radius missing", {{"radius", nullptr}}, refused + "radius is missing"},
      {"negative width",
       {{"shape", Json::parse(R"({"x":0,"y":0,"width":-1,"height":38})")}},
       refused + "width is out of range"},
      {"huge coordinate",
       {{"shape", Json::parse(R"({"x":1e300,"y":0,"width":1,"height":38})")}},
       refused + "x is out of range"},
      {"opacity above one",
       {{"companion",
         {{"box", {{"x", 0}, {"y", 0}, {"width", 20}, {"height", 16}}},
          {"body", "body"},
          {"face", Json::array()},
          {"overlay", Json::array()},
          {"dx", 0},
          {"dy", 0},
          {"sx", 1},
          {"sy", 1},
          {"opacity", 1.5}}}},
       refused + "opacity is out of range"},
      {"face not a list of names",
       {{"companion",
         {{"box", {{"x", 0}, {"y", 0}, {"width", 20}, {"height", 16}}},
          {"body", "body"},
          {"face", Json::array({1})},
          {"overlay", Json::array()},
          {"dx", 0},
          {"dy", 0},
          {"sx", 1},
          {"sy", 1},
          {"opacity", 1}}}},
       refused + "face must be a list of names"},
      {"colour by name",
       {{"countdown",
         {{"text", "1:00"},
          {"centerX", 0},
          {"baseline", 0},
          {"fontSize", 13},
          {"color", "white"},
          {"opacity", 1}}}},
       refused + "color must be #rrggbb"},
      {"text too long",
       {{"countdown",
         {{"text", std::string(40, '9')},
          {"centerX", 0},
          {"baseline", 0},
          {"fontSize", 13},
          {"color", "#ffffff"},
          {"opacity", 1}}}},
       refused + "text is too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // merge_patch edits in place, so each case needs a fresh object or its change would leak into
    // the next one.
    Json args = scene_args();
    args.merge_patch(c.patch);
    EXPECT_EQ(decoded(args), c.expected);
  }
  // Only shown is given here: when it is false, a missing shape or radius must not be an error.
  EXPECT_EQ(decoded(Json::parse(R"({"shown": false})")), "off");
}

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

// Writes the cells as x,y,WxH in the order companion_cells returns them, so the expected strings
// also fix the drawing order: body, face, overlay.
std::string cells_of(const SpriteSheet& sheet, const WingCompanion& picture, double scale) {
  std::string out;
  for (const DeviceCell& cell : companion_cells(sheet, picture, scale)) {
    if (!out.empty()) out += " ";
    out += std::to_string(cell.rect.x) + "," + std::to_string(cell.rect.y) + "," +
           std::to_string(cell.rect.width) + "x" + std::to_string(cell.rect.height);
    // Of the fixture's colours only the face's #0a0a0c has red 0x0a, so "f" marks face cells; body
    // and overlay are both white and stay unmarked.
    if (cell.color.red == 0x0a) out += "f";
  }
  return out;
}

TEST(WingSprite, CellsLandOnTheDevicePixelsThePageFills) {
  const SpriteSheet sheet = sprite_sheet_from(kFixtureSprite);
  const struct {
    const char* name;
    WingCompanion picture;
    // Device pixels per point. At 2, a box at y 5.5 starts exactly on pixel 11; at 1 it has to
    // move to 6.
    double scale;
    // Breathing scales distances from (10, 16). The tall body spans x 8 to 12 and y 12 to 16, so
    // sx 0.5 gives x 9 to 11 and sy 1.5 gives y 10 to 16, hence 9,10,2x6. A width of zero yields
    // no cell, hence the empty text. In the glide case 0.4 cells of 1.25 points make 0.5, and 10.5
    // rounds up to 11.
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
  const auto picture = [](std::string body, std::vector<std::string> face, std::vector<std::string> overlay) {
    return WingCompanion{
        .box = {}, .body = std::move(body), .face = std::move(face), .overlay = std::move(overlay)};
  };
  const WingCompanion resting = picture("bodyEarUp", {"eyeRings", "mouth"}, {});
  EXPECT_TRUE(knows_parts(sheet, resting));
  // The ear-up variant replaces the first body rect only.
  ASSERT_EQ(sheet.bodies.at("bodyEarUp").size(), sheet.bodies.at("body").size());
  // A variant is stored as a full list of body rects with one swapped, so index 0 must differ
  // while index 1 still matches.
  EXPECT_NE(sheet.bodies.at("bodyEarUp")[0].y, sheet.bodies.at("body")[0].y);
  EXPECT_EQ(sheet.bodies.at("bodyEarUp")[1].x, sheet.bodies.at("body")[1].x);
  // One unknown name is enough to reject a picture. The second case pairs eyeRings, accepted
  // above, with nose, so a check that stopped at the first face name would fail here.
  for (const WingCompanion& unknown : {picture("bodyX", {}, {}), picture("body", {"eyeRings", "nose"}, {}),
                                       picture("body", {}, {"sparkleLeft", ""})}) {
    EXPECT_FALSE(knows_parts(sheet, unknown));
  }
}

}  // namespace
}  // namespace ombrel
