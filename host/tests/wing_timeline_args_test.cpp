/*
 * Tests the decoding of play_wings arguments into a timeline: tracks of timed keys for the
 * companion, the countdown and the hint, under one radius and end time. Values that hold for a
 * whole track, such as the companion's box, are given once beside its keys, and the decoded keys
 * must each carry them. The table test patches one complete argument object per case, decodes it
 * and compares a one-line summary or the error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/wing_timeline_args.hpp"

namespace ombrel {
namespace {

// The second companion key has a fractional time, 1700000002600.4, and the summary expects +2600,
// so decoded times are whole numbers.
Json timeline_args() {
  return Json::parse(R"({
    "shown": true,
    "shape": {"x": 133, "y": 0, "width": 254, "height": 38}, "radius": 12,
    "endsAt": 1700000060000,
    "companionBox": {"x": 139, "y": 8.875, "width": 20, "height": 16.25},
    "companion": [
      {"at": 1700000000000, "body": "body", "face": ["eyeRings", "pupilRest", "mouth"], "overlay": [],
       "dx": 0, "dy": -0.5, "sx": 0.98, "sy": 1.04, "opacity": 0.9},
      {"at": 1700000002600.4, "body": "bodyEarUp", "face": [], "overlay": ["sparkleLeft"], "dx": 1.5, "dy": 0,
       "sx": 1, "sy": 1, "opacity": 0.9}
    ],
    "countdownPlace": {"centerX": 371, "baseline": 24, "fontSize": 13},
    "countdown": [
      {"at": 1700000000000, "text": "24:59", "color": "#A1a1aa", "opacity": 0.6},
      {"at": 1700000001000, "text": "24:58", "color": "#ffffff", "opacity": 1}
    ],
    "hintPlace": {"text": "↑ CLICK THE NOTCH", "fontFamily": "ui-monospace, monospace", "left": 180,
                  "baseline": 55, "fontSize": 9, "letterSpacing": 1.8, "color": "#a1a1aa", "opacity": 0.7},
    "hint": [{"at": 1700000000000, "dy": 0}, {"at": 1700000000380, "dy": 1}]
  })");
}

// The decoded timeline in a line: each key's time past the first, its picture's gist and where it stands.
std::string decoded(const Json& args) {
  // The error, the empty optional and the timeline have to be told apart in this order, as the
  // inner optional exists only when decoding succeeded.
  const auto timeline = decode_wing_timeline(ArgReader("play_wings", args));
  if (!timeline) return timeline.error().text;
  if (!*timeline) return "off";
  const WingTimeline& t = **timeline;
  // Subtracting the time of the fixture's first keys keeps the text short: endsAt 1700000060000
  // reads as +60000.
  std::string out = "radius " + std::to_string(static_cast<int>(t.radius)) + " ends +" +
                    std::to_string(t.ends_at - 1700000000000);
  for (const auto& key : t.companion) {
    // The box comes from the shared companionBox, not from the key's own JSON, so "at 139" on both
    // keys shows that the place reached each of them.
    out += " | +" + std::to_string(key.at - 1700000000000) + " " + key.value.body + " " +
           std::to_string(key.value.face.size()) + " at " + std::to_string(static_cast<int>(key.value.box.x));
  }
  for (const auto& key : t.countdown) {
    // Red and blue are enough to notice swapped channels: #A1a1aa gives 161,170.
    out += " | +" + std::to_string(key.at - 1700000000000) + " " + key.value.text + " " +
           std::to_string(key.value.color.red) + "," + std::to_string(key.value.color.blue) + " at " +
           std::to_string(static_cast<int>(key.value.center_x));
  }
  for (const auto& key : t.hint) {
    out += " | +" + std::to_string(key.at - 1700000000000) + " hint " +
           std::to_string(static_cast<int>(key.value.dy)) + " at " +
           std::to_string(static_cast<int>(key.value.left));
  }
  return out;
}

TEST(WingTimeline, DecodesWholeTimelinesAndRefusesBrokenOnes) {
  const std::string refused = "invalid args for command play_wings: ";
  const std::string companion = " | +0 body 3 at 139 | +2600 bodyEarUp 0 at 139";
  const std::string countdown = " | +0 24:59 161,170 at 371 | +1000 24:58 255,255 at 371";
  const std::string hint = " | +0 hint 0 at 180 | +380 hint 1 at 180";
  const Json key = Json::parse(
      R"({"at": 1700000000000, "body": "body", "face": [], "overlay": [], "dx": 0, "dy": 0, "sx": 1, "sy": 1,
          "opacity": 1})");
  // Replaces the whole companion track with a single key that has one member changed. Merging does
  // not look inside arrays, so a null given for "at" stays in the key as null instead of being
  // removed, and the decoder must refuse it as not a number.
  const auto with = [&key](const char* member, Json value) {
    Json changed = key;
    changed[member] = std::move(value);
    return Json{{"companion", Json::array({changed})}};
  };
  const struct {
    const char* name;
    // What may be left out differs by track: countdown must be a list even when it is empty, while
    // hint may be absent together with hintPlace. Keys without their place are refused for the
    // companion and the hint alike. Patching only the color of hintPlace keeps its other members,
    // so the colour alone is at fault.
    Json patch;  // merged into a whole timeline; null members are removed
    // The countdown cases use times as small as 4 and 5: such values are in range, so 5 followed
    // by 4 fails for its order, whereas -1 is refused as a time.
    std::string expected;
  } cases[] = {
      {"whole", Json::object(), "radius 12 ends +60000" + companion + countdown + hint},
      {"no countdown",
       {{"countdownPlace", nullptr}, {"countdown", Json::array()}},
       "radius 12 ends +60000" + companion + hint},
      {"no companion",
       {{"companionBox", nullptr}, {"companion", Json::array()}},
       "radius 12 ends +60000" + countdown + hint},
      {"no hint at all",
       {{"hintPlace", nullptr}, {"hint", nullptr}},
       "radius 12 ends +60000" + companion + countdown},
      {"a hint without its look", {{"hintPlace", nullptr}}, refused + "hint has keys but no place"},
      {"a hint's colour by name", {{"hintPlace", {{"color", "grey"}}}}, refused + "color must be #rrggbb"},
      {"keys without a place", {{"companionBox", nullptr}}, refused + "companion has keys but no place"},
      {"keys out of order",
       {{"countdown", Json::parse(R"([{"at": 5, "text": "1:00", "color": "#ffffff", "opacity": 1},
                                      {"at": 4, "text": "0:59", "color": "#ffffff", "opacity": 1}])")}},
       refused + "countdown is out of order"},
      {"track missing", {{"countdown", nullptr}}, refused + "countdown must be a list of keys"},
      {"key not an object", {{"companion", Json::array({1})}}, refused + "companion must be a list of keys"},
      {"key with no time", with("at", nullptr), refused + "at must be a number"},
      {"time before the epoch", with("at", -1), refused + "at is out of range"},
      {"horizon missing", {{"endsAt", nullptr}}, refused + "endsAt is missing"},
      {"shown missing", {{"shown", nullptr}}, refused + "shown must be a boolean"},
      {"shape missing", {{"shape", nullptr}}, refused + "shape must be an object"},
      {"radius missing", {{"radius", nullptr}}, refused + "radius is missing"},
      {"negative width",
       {{"shape", Json::parse(R"({"x":0,"y":0,"width":-1,"height":38})")}},
       refused + "width is out of range"},
      {"huge coordinate",
       {{"companionBox", Json::parse(R"({"x":1e300,"y":0,"width":20,"height":16})")}},
       refused + "x is out of range"},
      {"opacity above one", with("opacity", 1.5), refused + "opacity is out of range"},
      {"face not a list of names", with("face", Json::array({1})), refused + "face must be a list of names"},
      {"colour by name",
       {{"countdown", Json::parse(R"([{"at": 5, "text": "1:00", "color": "white", "opacity": 1}])")}},
       refused + "color must be #rrggbb"},
      {"text too long",
       {{"countdown",
         Json::array({{{"at", 5}, {"text", std::string(40, '9')}, {"color", "#ffffff"}, {"opacity", 1}}})}},
       refused + "text is too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, since merge_patch changes the object in place.
    Json args = timeline_args();
    args.merge_patch(c.patch);
    EXPECT_EQ(decoded(args), c.expected);
  }
  // With shown false, the tracks, their places and endsAt may all be missing.
  EXPECT_EQ(decoded(Json::parse(R"({"shown": false})")), "off");
}

}  // namespace
}  // namespace ombrel
