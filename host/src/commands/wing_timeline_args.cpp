/*
 * Turns the JSON arguments of one command into a WingTimeline, or into the first refusal met on
 * the way. decode_wing_timeline reads the fixed parts first, then takes the tracks one after
 * another: the optional place a track shares, then its keys, each of which gets its own copy of
 * that place. Small readers check single members and pass an error straight up, so a caller never
 * receives a half-filled timeline. The place has to be read before its track, because the key
 * readers use it while the track is being built.
 */
#include "commands/wing_timeline_args.hpp"

#include <cmath>
#include <string>
#include <utility>

namespace ombrel {

namespace {

// Far beyond any screen, small enough that nothing downstream overflows.
constexpr double kCoordinateLimit = 100000;
// Compared with size(), so it counts bytes and not characters; the hint allows 2 times this for
// its text (64) and 8 times for its font family (256).
constexpr std::size_t kTextLimit = 32;
// Holds for one list of names at a time, so face and overlay may each reach it; a list of exactly
// 64 still passes.
constexpr std::size_t kPartLimit = 64;
// A horizon of a few minutes holds a few hundred keys; far more is a fault of the sender.
constexpr std::size_t kKeyLimit = 20000;
// Instants a double holds exactly.
constexpr double kInstantLimit = 9007199254740992.0;

// Both limits are inclusive. Missing, wrong type and out of range are tested in that order and
// worded apart, so the sender can tell which one happened.
Result<double> number(const ArgReader& args, std::string_view name, double low, double high) {
  const Json* value = args.find(name);
  if (value == nullptr) return args.invalid(std::string{name} + " is missing");
  if (!value->is_number()) return args.invalid(std::string{name} + " must be a number");
  const double n = value->get<double>();
  // NaN is neither below `low` nor above `high`, so the isfinite test is what refuses it.
  if (!std::isfinite(n) || n < low || n > high) {
    return args.invalid(std::string{name} + " is out of range");
  }
  return n;
}

Result<double> coordinate(const ArgReader& args, std::string_view name) {
  return number(args, name, -kCoordinateLimit, kCoordinateLimit);
}

// Fractions are dropped, so 1500.7 becomes 1500. The range is checked before the cast, which
// therefore never sees a negative, infinite or NaN value.
Result<WallMs> instant(const ArgReader& args, std::string_view name) {
  const auto n = number(args, name, 0, kInstantLimit);
  if (!n) return n.error();
  return static_cast<WallMs>(std::floor(*n));
}

// A member that must be an object, read by a reader of its own (its refusals name the command).
Result<ArgReader> member(const ArgReader& args, std::string_view name) {
  const Json* value = args.find(name);
  // Absent and not an object share one message here, unlike in number.
  if (value == nullptr || !value->is_object()) return args.invalid(std::string{name} + " must be an object");
  return ArgReader(args.command(), *value);
}

// An object member that may be null or absent.
Result<std::optional<ArgReader>> optional_member(const ArgReader& args, std::string_view name) {
  const Json* value = args.find(name);
  if (value == nullptr || value->is_null()) return std::optional<ArgReader>{};
  // Whatever is present and not null must be an object: a number or a list is refused, not taken
  // as absent. The caller therefore tests twice, first the Result and then the optional inside it.
  const auto read = member(args, name);
  if (!read) return read.error();
  return std::optional<ArgReader>{*read};
}

// The corner may lie on either side of zero but the size may not be negative; a width or height of
// 0 passes. With these limits x + width is at most 200000.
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

// An empty list is accepted, and names keep the order and the duplicates they were sent with. One
// item that is not a string refuses the whole list.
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

// One companion key's picture, in `box`.
Result<WingCompanion> companion(const ArgReader& args, const WingRect& box) {
  WingCompanion picture;
  // The box is the same for the whole track, yet every key carries it, so a key can be drawn
  // without looking anything up.
  picture.box = box;
  const auto body = args.text("body");
  if (!body) return body.error();
  picture.body = *body;
  auto face = names(args, "face");
  if (!face) return face.error();
  picture.face = std::move(*face);
  auto overlay = names(args, "overlay");
  if (!overlay) return overlay.error();
  picture.overlay = std::move(*overlay);
  // Ties a member's name to the double it fills and to its inclusive limits. The targets point
  // into `picture`, so the table is only good while that object is in place.
  struct Field {
    const char* name;
    double* target;
    double low;
    double high;
  };
  // The rows are also the order of the checks: a dx of 64 passes, 64.5 is refused as out of range,
  // and a bad dx hides a bad opacity further down. A new numeric member needs just a row here.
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

// Where the countdown stands: {centerX, baseline, fontSize}.
Result<WingCountdown> countdown_place(const ArgReader& args) {
  // Fills only what all keys of the track have in common; text, colour and opacity are left for
  // countdown to set key by key.
  WingCountdown place;
  const auto center = coordinate(args, "centerX");
  if (!center) return center.error();
  place.center_x = *center;
  const auto baseline = coordinate(args, "baseline");
  if (!baseline) return baseline.error();
  place.baseline = *baseline;
  const auto size = number(args, "fontSize", 1, 200);
  if (!size) return size.error();
  place.font_size = *size;
  return place;
}

// One countdown key's text and colour, at `place`.
Result<WingCountdown> countdown(const ArgReader& args, const WingCountdown& place) {
  // Starting from a copy keeps centre, baseline and font size from the place, while the per-key
  // members are all overwritten before the return.
  WingCountdown text = place;
  const auto shown = args.text("text");
  if (!shown) return shown.error();
  if (shown->size() > kTextLimit) return args.invalid("text is too long");
  text.text = *shown;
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

// Where the hint stands and how it looks.
Result<WingHint> hint_place(const ArgReader& args) {
  // Text, font and colour are read once here rather than per key, because a hint key brings
  // nothing but its instant and its dy.
  WingHint hint;
  const auto text = args.text("text");
  if (!text) return text.error();
  if (text->size() > kTextLimit * 2) return args.invalid("text is too long");
  hint.text = *text;
  const auto family = args.text("fontFamily");
  if (!family) return family.error();
  if (family->size() > kTextLimit * 8) return args.invalid("fontFamily is too long");
  hint.family = *family;
  const auto left = coordinate(args, "left");
  if (!left) return left.error();
  hint.left = *left;
  const auto baseline = coordinate(args, "baseline");
  if (!baseline) return baseline.error();
  hint.baseline = *baseline;
  const auto size = number(args, "fontSize", 1, 200);
  if (!size) return size.error();
  hint.font_size = *size;
  // Negative values are allowed, which draws the letters closer together.
  const auto spacing = number(args, "letterSpacing", -100, 100);
  if (!spacing) return spacing.error();
  hint.letter_spacing = *spacing;
  const auto color_text = args.text("color");
  if (!color_text) return color_text.error();
  const auto color = parse_wing_color(*color_text);
  if (!color) return args.invalid("color must be #rrggbb");
  hint.color = *color;
  const auto opacity = number(args, "opacity", 0, 1);
  if (!opacity) return opacity.error();
  hint.opacity = *opacity;
  return hint;
}

// One hint key: the place, moved down by dy.
Result<WingHint> hint(const ArgReader& args, const WingHint& place) {
  WingHint moved = place;
  const auto dy = number(args, "dy", -64, 64);
  if (!dy) return dy.error();
  moved.dy = *dy;
  return moved;
}

// A track of keys in time order, each read by `read`; without a place (`placed` false) it must be empty.
template <typename T, typename Read>
Result<std::vector<WingKey<T>>> track(const ArgReader& args, std::string_view name, bool placed, Read read) {
  const Json* value = args.find(name);
  // The length is tested before anything is reserved, so a huge list is refused without allocating
  // room for it.
  if (value == nullptr || !value->is_array() || value->size() > kKeyLimit) {
    return args.invalid(std::string{name} + " must be a list of keys");
  }
  // Keys without a place would be read against a default one, so they are refused; an empty list
  // passes with or without a place.
  if (!placed && !value->empty()) return args.invalid(std::string{name} + " has keys but no place");
  std::vector<WingKey<T>> keys;
  keys.reserve(value->size());
  for (const Json& item : *value) {
    if (!item.is_object()) return args.invalid(std::string{name} + " must be a list of keys");
    const ArgReader key(args.command(), item);
    const auto at = instant(key, "at");
    if (!at) return at.error();
    // Equal instants pass: 1000, 1000, 1200 is accepted and 1000, 999 is refused. The comparison
    // sees the floored values, so 1000.9 followed by 1000.2 counts as equal. The emptiness test
    // must come first, as back() needs an element.
    if (!keys.empty() && *at < keys.back().at) return args.invalid(std::string{name} + " is out of order");
    auto picture = read(key);
    if (!picture) return picture.error();
    keys.push_back(WingKey<T>{*at, std::move(*picture)});
  }
  return keys;
}

}  // namespace

Result<std::optional<WingTimeline>> decode_wing_timeline(const ArgReader& args) {
  const Json* shown = args.find("shown");
  if (shown == nullptr || !shown->is_boolean()) return args.invalid("shown must be a boolean");
  // Nothing else is looked at in this case, so a missing or malformed shape is no error when
  // `shown` is false. The empty optional is a success, distinct from a refusal.
  if (!shown->get<bool>()) return std::optional<WingTimeline>{};

  WingTimeline timeline;
  const auto shape = member(args, "shape");
  if (!shape) return shape.error();
  const auto shape_rect = rect(*shape);
  if (!shape_rect) return shape_rect.error();
  timeline.shape = *shape_rect;
  const auto radius = number(args, "radius", 0, kCoordinateLimit);
  if (!radius) return radius.error();
  timeline.radius = *radius;
  const auto ends_at = instant(args, "endsAt");
  if (!ends_at) return ends_at.error();
  timeline.ends_at = *ends_at;

  const auto box_args = optional_member(args, "companionBox");
  if (!box_args) return box_args.error();
  // Keeps its default values when companionBox is absent or null; no key can pick them up, because
  // track then accepts only an empty list.
  WingRect box;
  if (*box_args) {
    const auto placed = rect(**box_args);
    if (!placed) return placed.error();
    box = *placed;
  }
  // The list itself is required even without a box. The lambda may hold `box` by reference because
  // track calls it only while running and does not keep it.
  auto companion_keys = track<WingCompanion>(args, "companion", box_args->has_value(),
                                             [&box](const ArgReader& key) { return companion(key, box); });
  if (!companion_keys) return companion_keys.error();
  timeline.companion = std::move(*companion_keys);

  const auto place_args = optional_member(args, "countdownPlace");
  if (!place_args) return place_args.error();
  WingCountdown place;
  // Same pattern as the companion: a place that is present must be valid even if its track turns
  // out to be empty.
  if (*place_args) {
    const auto placed = countdown_place(**place_args);
    if (!placed) return placed.error();
    place = *placed;
  }
  auto countdown_keys =
      track<WingCountdown>(args, "countdown", place_args->has_value(),
                           [&place](const ArgReader& key) { return countdown(key, place); });
  if (!countdown_keys) return countdown_keys.error();
  timeline.countdown = std::move(*countdown_keys);

  // The hint is optional as a whole: a page that never shows it leaves both out.
  const auto hint_args = optional_member(args, "hintPlace");
  if (!hint_args) return hint_args.error();
  WingHint look;
  if (*hint_args) {
    const auto placed = hint_place(**hint_args);
    if (!placed) return placed.error();
    look = *placed;
  }
  // The other two tracks must be present, this one may be left out. A hintPlace sent without
  // `hint` is still checked above and then has no effect on the timeline.
  if (args.find("hint") != nullptr) {
    auto hint_keys = track<WingHint>(args, "hint", hint_args->has_value(),
                                     [&look](const ArgReader& key) { return hint(key, look); });
    if (!hint_keys) return hint_keys.error();
    timeline.hint = std::move(*hint_keys);
  }
  return std::optional<WingTimeline>{std::move(timeline)};
}

}  // namespace ombrel
