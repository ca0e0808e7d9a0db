/*
 * Turns the arguments of the menu command into a MenuRequest and answers the page once the menu
 * has closed. Items are decoded before the anchor, and the first bad value refuses the whole
 * request, so the port is never given a partial menu. The handler may return while the menu is
 * still open; the copy of the reply held by the callback carries the answer.
 */
#include "commands/popup_menu_commands.hpp"

#include <cstdint>
#include <utility>

namespace ombrel {

namespace {

// Far beyond any window; its sums stay within an X coordinate.
constexpr std::int64_t kAnchorLimit = 10000;

// {x, y, width, height} in whole points, or absent.
Result<std::optional<OutlineRect>> decode_anchor(const ArgReader& args) {
  const Json* anchor = args.find("anchor");
  if (anchor == nullptr || anchor->is_null()) return std::optional<OutlineRect>{};
  if (!anchor->is_object()) return args.invalid("anchor must be an object");
  int sides[4] = {};
  const char* names[4] = {"x", "y", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    // Indexing a const object needs the key to exist, so contains comes first.
    const Json* side = anchor->contains(names[i]) ? &(*anchor)[names[i]] : nullptr;
    // 12.0 and 12.5 are refused as well as -1. The range is tested in 64 bits, before the cast to
    // int could cut a large number down.
    if (side == nullptr || !side->is_number_integer() || side->get<std::int64_t>() < 0 ||
        side->get<std::int64_t>() > kAnchorLimit) {
      return args.invalid(std::string{"anchor."} + names[i] + " must be a whole number of points");
    }
    sides[i] = static_cast<int>(side->get<std::int64_t>());
  }
  return std::optional<OutlineRect>{OutlineRect{sides[0], sides[1], sides[2], sides[3]}};
}

// Items are {id, text, enabled?} or {separator: true}; a refusal names the bad element.
Result<std::vector<MenuEntry>> decode_items(const ArgReader& args) {
  const Json* items = args.find("items");
  if (items == nullptr || !items->is_array()) return args.invalid("items must be an array");
  std::vector<MenuEntry> entries;
  std::size_t index = 0;
  for (const auto& item : *items) {
    // Counts separators too, so the number is the place in the page's own list: a second item
    // without a text is reported as items[1].text.
    const auto where = "items[" + std::to_string(index++) + "]";
    if (!item.is_object()) return args.invalid(where + " must be an object");
    if (item.contains("separator") && item["separator"] == true) {
      entries.push_back(MenuEntry{.separator = true, .id = {}, .text = {}, .enabled = true});
      continue;
    }
    for (const char* member : {"id", "text"}) {
      if (!item.contains(member) || !item[member].is_string()) {
        return args.invalid(where + "." + member + " must be a string");
      }
    }
    // Only a literal false disables an entry; a missing, null or 0 value leaves it enabled.
    entries.push_back(MenuEntry{.separator = false,
                                .id = item["id"].get<std::string>(),
                                .text = item["text"].get<std::string>(),
                                .enabled = !item.contains("enabled") || item["enabled"] != false});
  }
  return entries;
}

Result<MenuRequest> decode_request(const ArgReader& args) {
  auto entries = decode_items(args);
  if (!entries) return entries.error();
  auto anchor = decode_anchor(args);
  if (!anchor) return anchor.error();
  return MenuRequest{std::move(*entries), *anchor};
}

}  // namespace

void add_popup_menu_commands(CommandRegistry& registry, PopupMenuPort& port) {
  registry.add("shell:popup_menu.show", decode_request, [&port](MenuRequest request, CommandCall& call) {
    port.show(call.window_label, std::move(request), [reply = call.reply](std::optional<std::string> chosen) {
      // An entry with an empty id still answers a string, so null keeps its one meaning.
      reply.resolve(chosen ? Json(*chosen) : Json(nullptr));
    });
  });
}

}  // namespace ombrel
