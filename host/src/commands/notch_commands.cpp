/*
 * Connects the notch page's commands to the port and the shared hover zone. Each command is
 * registered with a decoder, whose typed value reaches the handler only when the arguments were
 * accepted; the handler then calls the port and answers through the call's reply. The handlers
 * keep references to the port and the zone, so both must outlive the registry.
 */
#include "commands/notch_commands.hpp"

#include "commands/wing_timeline_args.hpp"
#include "notch/set_zone.hpp"
#include "sprite/sprite_sheet.hpp"

namespace ombrel {

namespace {

struct ZoneSize {
  std::uint32_t width;
  std::uint32_t height;
};

Result<ZoneSize> decode_zone_size(const ArgReader& args) {
  const auto width = args.unsigned32("width");
  if (!width) return width.error();
  const auto height = args.unsigned32("height");
  if (!height) return height.error();
  return ZoneSize{*width, *height};
}

// Far beyond any window; its sums stay within an X coordinate.
constexpr std::uint32_t kBoxLimit = 10000;

// {shown: false}, or {shown: true, x, y, width, height} in whole points.
Result<std::optional<OutlineRect>> decode_hint_box(const ArgReader& args) {
  // A missing flag, 0 or "true" is refused; no default is assumed.
  const Json* shown = args.find("shown");
  if (shown == nullptr || !shown->is_boolean()) return args.invalid("shown must be a boolean");
  // An empty optional is a success that means no box, and the sides are not even looked at.
  if (!shown->get<bool>()) return std::optional<OutlineRect>{};
  int sides[4] = {};
  const char* names[4] = {"x", "y", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    const auto value = args.unsigned32(names[i]);
    if (!value) return value.error();
    // Checked before the cast to int. 10000 itself passes and 10001 is refused, so the furthest
    // right edge is 10000 + 10000 = 20000, within a signed 16-bit coordinate.
    if (*value > kBoxLimit) return args.invalid(std::string{names[i]} + " is out of range");
    sides[i] = static_cast<int>(*value);
  }
  return std::optional<OutlineRect>{OutlineRect{sides[0], sides[1], sides[2], sides[3]}};
}

Result<std::optional<WingTimeline>> decode_play_wings(const ArgReader& args) {
  auto timeline = decode_wing_timeline(args);
  // The first test asks whether decoding succeeded, the second whether there is a timeline: an
  // error and {shown: false} both go on unchanged to the return.
  if (timeline && *timeline) {
    for (const auto& key : (*timeline)->companion) {
      if (!knows_parts(companion_sprite(), key.value)) {
        return args.invalid("companion names a part the sprite does not have");
      }
    }
  }
  return timeline;
}

}  // namespace

void add_notch_commands(CommandRegistry& registry, NotchPort& port, Zone& zone) {
  registry.add("get_geometry", no_args, [&port](NoArgs, CommandCall& call) {
    call.reply.resolve(to_json(port.measure_geometry(call.window_label)));
  });
  registry.add("set_zone", decode_zone_size, [&port, &zone](ZoneSize size, CommandCall& call) {
    // The zone is set first, so the port hears of the size when the shared zone already has it.
    set_zone(zone, size.width, size.height);
    port.zone_set(size.width, size.height);
    call.reply.resolve(nullptr);
  });
  registry.add("set_hint_box", decode_hint_box, [&port](std::optional<OutlineRect> box, CommandCall& call) {
    port.hint_box_set(box);
    call.reply.resolve(nullptr);
  });
  registry.add("wings_playable", no_args, [&port](NoArgs, CommandCall& call) {
    call.reply.resolve(port.wings_playable(call.window_label));
  });
  registry.add("play_wings", decode_play_wings,
               [&port](std::optional<WingTimeline> timeline, CommandCall& call) {
                 const auto played = port.play_wings(call.window_label, std::move(timeline));
                 if (played) {
                   call.reply.resolve(nullptr);
                 } else {
                   call.reply.reject(played.error());
                 }
               });
  registry.add("release_focus", no_args, [&port](NoArgs, CommandCall& call) {
    port.release_focus(call.window_label);
    call.reply.resolve(nullptr);
  });
  registry.add("take_focus", no_args, [&port](NoArgs, CommandCall& call) {
    port.take_focus(call.window_label);
    call.reply.resolve(nullptr);
  });
}

}  // namespace ombrel
