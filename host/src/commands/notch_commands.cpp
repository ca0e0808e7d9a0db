#include "commands/notch_commands.hpp"

#include "notch/set_zone.hpp"
#include "notch/wing_sprite.hpp"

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

Result<std::optional<WingScene>> decode_paint_wings(const ArgReader& args) {
  auto scene = decode_wing_scene(args);
  if (scene && *scene && (*scene)->companion && !knows_parts(companion_sprite(), *(*scene)->companion)) {
    return args.invalid("companion names a part the sprite does not have");
  }
  return scene;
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
  registry.add("paint_wings", decode_paint_wings, [&port](std::optional<WingScene> scene, CommandCall& call) {
    const auto painted = port.paint_wings(call.window_label, std::move(scene));
    if (painted) {
      call.reply.resolve(nullptr);
    } else {
      call.reply.reject(painted.error());
    }
  });
  registry.add("release_focus", no_args, [&port](NoArgs, CommandCall& call) {
    port.release_focus(call.window_label);
    call.reply.resolve(nullptr);
  });
}

}  // namespace ombrel
