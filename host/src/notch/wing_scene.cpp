#include "notch/wing_scene.hpp"

#include <cmath>

namespace ombrel {

namespace {

// Far beyond any screen, small enough that nothing downstream overflows.
constexpr double kCoordinateLimit = 100000;
constexpr std::size_t kTextLimit = 32;
constexpr std::size_t kPartLimit = 64;

Result<double> number(const ArgReader& args, std::string_view name, double low, double high) {
  const Json* value = args.find(name);
  if (value == nullptr) return args.invalid(std::string{name} + " is missing");
  if (!value->is_number()) return args.invalid(std::string{name} + " must be a number");
  const double n = value->get<double>();
  if (!std::isfinite(n) || n < low || n > high) {
    return args.invalid(std::string{name} + " is out of range");
  }
  return n;
}

Result<double> coordinate(const ArgReader& args, std::string_view name) {
  return number(args, name, -kCoordinateLimit, kCoordinateLimit);
}

// A member that must be an object, read by a reader of its own (its refusals name the command).
Result<ArgReader> member(const ArgReader& args, std::string_view name) {
  const Json* value = args.find(name);
  if (value == nullptr || !value->is_object()) return args.invalid(std::string{name} + " must be an object");
  return ArgReader(args.command(), *value);
}

Result<WingRect> rect(const ArgReader& args) {
  const auto x = coordinate(args, "x");
  if (!x) return x.error();
  const auto y = coordinate(args, "y");
  if (!y) return y.error();
  const auto width = number(args, "width", 0, kCoordinateLimit);
  if (!width) return width.error();
  const auto height = number(args, "height", 0, kCoordinateLimit);
  if (!height) return height.error();
  return WingRect{*x, *y, *width, *height};
}

Result<std::vector<std::string>> names(const ArgReader& args, std::string_view name) {
  const Json* value = args.find(name);
  if (value == nullptr || !value->is_array() || value->size() > kPartLimit) {
    return args.invalid(std::string{name} + " must be a list of names");
  }
  std::vector<std::string> list;
  for (const Json& item : *value) {
    if (!item.is_string()) return args.invalid(std::string{name} + " must be a list of names");
    list.push_back(item.get<std::string>());
  }
  return list;
}

Result<WingCompanion> companion(const ArgReader& args) {
  WingCompanion picture;
  const auto box = member(args, "box");
  if (!box) return box.error();
  const auto placed = rect(*box);
  if (!placed) return placed.error();
  picture.box = *placed;
  const auto body = args.text("body");
  if (!body) return body.error();
  picture.body = *body;
  auto face = names(args, "face");
  if (!face) return face.error();
  picture.face = std::move(*face);
  auto overlay = names(args, "overlay");
  if (!overlay) return overlay.error();
  picture.overlay = std::move(*overlay);
  struct Field {
    const char* name;
    double* target;
    double low;
    double high;
  };
  const Field fields[] = {{"dx", &picture.dx, -64, 64},
                          {"dy", &picture.dy, -64, 64},
                          {"sx", &picture.sx, 0, 4},
                          {"sy", &picture.sy, 0, 4},
                          {"opacity", &picture.opacity, 0, 1}};
  for (const Field& field : fields) {
    const auto value = number(args, field.name, field.low, field.high);
    if (!value) return value.error();
    *field.target = *value;
  }
  return picture;
}

Result<WingCountdown> countdown(const ArgReader& args) {
  WingCountdown text;
  const auto shown = args.text("text");
  if (!shown) return shown.error();
  if (shown->size() > kTextLimit) return args.invalid("text is too long");
  text.text = *shown;
  const auto center = coordinate(args, "centerX");
  if (!center) return center.error();
  text.center_x = *center;
  const auto baseline = coordinate(args, "baseline");
  if (!baseline) return baseline.error();
  text.baseline = *baseline;
  const auto size = number(args, "fontSize", 1, 200);
  if (!size) return size.error();
  text.font_size = *size;
  const auto color_text = args.text("color");
  if (!color_text) return color_text.error();
  const auto color = parse_wing_color(*color_text);
  if (!color) return args.invalid("color must be #rrggbb");
  text.color = *color;
  const auto opacity = number(args, "opacity", 0, 1);
  if (!opacity) return opacity.error();
  text.opacity = *opacity;
  return text;
}

}  // namespace

std::optional<WingColor> parse_wing_color(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint8_t channels[3]{};
  for (std::size_t i = 0; i < 3; ++i) {
    int value = 0;
    for (const char c : text.substr(1 + (i * 2), 2)) {
      int digit = 0;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return std::nullopt;
      value = (value * 16) + digit;
    }
    channels[i] = static_cast<std::uint8_t>(value);
  }
  return WingColor{channels[0], channels[1], channels[2]};
}

Result<std::optional<WingScene>> decode_wing_scene(const ArgReader& args) {
  const Json* shown = args.find("shown");
  if (shown == nullptr || !shown->is_boolean()) return args.invalid("shown must be a boolean");
  if (!shown->get<bool>()) return std::optional<WingScene>{};

  WingScene scene;
  const auto shape = member(args, "shape");
  if (!shape) return shape.error();
  const auto shape_rect = rect(*shape);
  if (!shape_rect) return shape_rect.error();
  scene.shape = *shape_rect;
  const auto radius = number(args, "radius", 0, kCoordinateLimit);
  if (!radius) return radius.error();
  scene.radius = *radius;

  if (const Json* value = args.find("companion"); value != nullptr && !value->is_null()) {
    if (!value->is_object()) return args.invalid("companion must be an object");
    auto picture = companion(ArgReader(args.command(), *value));
    if (!picture) return picture.error();
    scene.companion = std::move(*picture);
  }
  if (const Json* value = args.find("countdown"); value != nullptr && !value->is_null()) {
    if (!value->is_object()) return args.invalid("countdown must be an object");
    auto text = countdown(ArgReader(args.command(), *value));
    if (!text) return text.error();
    scene.countdown = std::move(*text);
  }
  return std::optional<WingScene>{std::move(scene)};
}

}  // namespace ombrel
