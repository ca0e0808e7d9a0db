/*
 * Parses the sprite data into a SpriteSheet and turns a requested picture into coloured rectangles
 * in device pixels. The data is parsed once for companion_sprite(), and companion_cells() then
 * reads the sheet without changing it. Picture names should pass knows_parts() first, because
 * companion_cells() looks them up with at(), which throws on an unknown one.
 */
#include "sprite/sprite_sheet.hpp"

#include <cmath>
#include <stdexcept>

#include "core/json.hpp"
#include "sprite/sprite_data.hpp"

namespace ombrel {

namespace {

// The breath scales about the bottom centre of the visible frame, in sprite pixels.
constexpr double kBreathOriginX = 10;
// These are sprite coordinates for the default 20 by 16 frame: 10 is half its width and 16 its
// bottom edge.
constexpr double kBreathOriginY = 16;

// Expects [x, y, width, height]; a shorter array or an element that is not a number throws.
SpriteRect rect_of(const Json& r) {
  return SpriteRect{r.at(0).get<int>(), r.at(1).get<int>(), r.at(2).get<int>(), r.at(3).get<int>()};
}

std::map<std::string, std::vector<SpriteRect>, std::less<>> pixel_sets(const Json& sets) {
  std::map<std::string, std::vector<SpriteRect>, std::less<>> out;
  for (const auto& [name, pixels] : sets.items()) {
    // The entry is made even when the pixel list is empty, so such a part is known by name and
    // draws nothing.
    auto& cells = out[name];
    for (const Json& p : pixels) cells.push_back(SpriteRect{p.at(0).get<int>(), p.at(1).get<int>(), 1, 1});
  }
  return out;
}

WingColor color_of(const Json& text) {
  std::string value = text.get<std::string>();
  // "#fff" is "#ffffff".
  if (value.size() == 4 && value[0] == '#') {
    // Each digit is doubled: "#f80" becomes "#ff8800". Other lengths go to the parser as they are.
    value = std::string{'#', value[1], value[1], value[2], value[2], value[3], value[3]};
  }
  const auto color = parse_wing_color(value);
  if (!color) throw std::runtime_error("sprite colour is not #rgb or #rrggbb: " + value);
  return *color;
}

// A crisp-edged rectangle covers the pixels between its edges rounded half up, as the page's rasteriser
// fills it.
int device_edge(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

SpriteSheet sprite_sheet_from(std::string_view sprite_json) {
  const Json data = Json::parse(sprite_json);
  SpriteSheet sheet;
  if (const auto frame = data.find("frame"); frame != data.end()) {
    sheet.frame = SpriteRect{frame->at("x").get<int>(), frame->at("y").get<int>(),
                             frame->at("width").get<int>(), frame->at("height").get<int>()};
  }
  if (const auto colors = data.find("colors"); colors != data.end()) {
    // Once "colors" is present, body and face are both required; only the overlay colour may be
    // left out.
    sheet.body_color = color_of(colors->at("body"));
    sheet.face_color = color_of(colors->at("face"));
    if (colors->contains("overlay")) sheet.overlay_color = color_of(colors->at("overlay"));
  }
  std::vector<SpriteRect> body;
  for (const Json& r : data.at("body")) body.push_back(rect_of(r));
  sheet.bodies["body"] = body;
  const Json variants = data.contains("bodyVariants") ? data.at("bodyVariants") : Json::object();
  for (const auto& [name, variant] : variants.items()) {
    // Each variant starts from the plain body, not from the variant before it, and swaps one
    // rectangle: "replaces" 2 changes the third. An index past the end throws.
    std::vector<SpriteRect> changed = body;
    changed.at(variant.at("replaces").get<std::size_t>()) = rect_of(variant.at("rect"));
    sheet.bodies[name] = std::move(changed);
  }
  sheet.face = pixel_sets(data.at("face"));
  if (data.contains("overlay")) sheet.overlay = pixel_sets(data.at("overlay"));
  // Part names are not checked against the face sets here, so an unknown one shows only when it is
  // looked up.
  for (const auto& [name, parts] : data.at("faces").items()) {
    sheet.faces[name] = parts.get<std::vector<std::string>>();
  }
  return sheet;
}

const SpriteSheet& companion_sprite() {
  // Parsed on the first call, with initialisation that C++ makes thread-safe. If parsing throws,
  // the next call tries again.
  static const SpriteSheet sheet = sprite_sheet_from(kSpriteDataJson);
  return sheet;
}

bool knows_parts(const SpriteSheet& sheet, const WingCompanion& picture) {
  if (!sheet.bodies.contains(picture.body)) return false;
  for (const std::string& part : picture.face) {
    if (!sheet.face.contains(part)) return false;
  }
  for (const std::string& part : picture.overlay) {
    if (!sheet.overlay.contains(part)) return false;
  }
  return true;
}

std::vector<DeviceCell> companion_cells(const SpriteSheet& sheet, const WingCompanion& picture,
                                        double scale) {
  // Sprite pixels to points: the box shows the frame, shifted by the glide. The page places the image
  // itself on a whole device pixel; only the glide may fall between two.
  const double unit = picture.box.width / sheet.frame.width;
  // The box corner is rounded in device pixels and turned back into points: x 10.3 at scale 2 is
  // 20.6, rounds to 21 and becomes 10.5.
  const double box_x = device_edge(picture.box.x * scale) / scale;
  const double box_y = device_edge(picture.box.y * scale) / scale;
  // Subtracting the frame's origin puts its corner on the box corner. The unit comes from the
  // width alone and serves both axes: a box 40 points wide over a 20-pixel frame gives 2 points
  // per sprite pixel.
  const double left = box_x + ((picture.dx - sheet.frame.x) * unit);
  const double top = box_y + ((picture.dy - sheet.frame.y) * unit);

  std::vector<DeviceCell> cells;
  auto add = [&](const SpriteRect& r, WingColor color, bool breathing) {
    double x0 = r.x;
    double x1 = r.x + r.width;
    double y0 = r.y;
    double y1 = r.y + r.height;
    // Edges move towards or away from the fixed origin: with sy 0.75, a top edge at 0 moves to 4
    // while a bottom edge at 16 stays, so the feet do not lift.
    if (breathing) {
      x0 = kBreathOriginX + ((x0 - kBreathOriginX) * picture.sx);
      x1 = kBreathOriginX + ((x1 - kBreathOriginX) * picture.sx);
      y0 = kBreathOriginY + ((y0 - kBreathOriginY) * picture.sy);
      y1 = kBreathOriginY + ((y1 - kBreathOriginY) * picture.sy);
    }
    // Edges are rounded, not sizes, so cells that share an edge still meet. At 1.5 device pixels
    // per sprite pixel, edges 0, 1.5 and 3 become 0, 2 and 3: widths 2 and 1, with no gap.
    const int dx0 = device_edge((left + (x0 * unit)) * scale);
    const int dx1 = device_edge((left + (x1 * unit)) * scale);
    const int dy0 = device_edge((top + (y0 * unit)) * scale);
    const int dy1 = device_edge((top + (y1 * unit)) * scale);
    if (dx1 <= dx0 || dy1 <= dy0) return;
    cells.push_back(DeviceCell{SpriteRect{dx0, dy0, dx1 - dx0, dy1 - dy0}, color});
  };
  for (const SpriteRect& r : sheet.bodies.at(picture.body)) add(r, sheet.body_color, true);
  for (const std::string& part : picture.face) {
    for (const SpriteRect& r : sheet.face.at(part)) add(r, sheet.face_color, true);
  }
  // The overlay skips the breath but still follows the box and the glide, since both are already
  // in left and top.
  for (const std::string& part : picture.overlay) {
    for (const SpriteRect& r : sheet.overlay.at(part)) add(r, sheet.overlay_color, false);
  }
  return cells;
}

}  // namespace ombrel
