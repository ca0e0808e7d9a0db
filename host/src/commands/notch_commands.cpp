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

Result<std::optional<WingTimeline>> decode_play_wings(const ArgReader& args) {
  auto timeline = decode_wing_timeline(args);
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
    set_zone(zone, size.width, size.height);
    port.zone_set(size.width, size.height);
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
}

}  // namespace ombrel
