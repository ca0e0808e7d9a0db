/*
 * Turns the page's list of items into menu entries, has the port show them at the calling window,
 * and answers once the menu has closed. One bad item refuses the whole list, so no partial menu is
 * shown.
 */
#include "commands/popup_menu_commands.hpp"

#include <utility>

namespace ombrel {

namespace {

// Items are {id, text, enabled?} or {separator: true}; a refusal names the bad element.
Result<std::vector<MenuEntry>> decode_items(const ArgReader& args) {
  const Json* items = args.find("items");
  if (items == nullptr || !items->is_array()) return args.invalid("items must be an array");
  std::vector<MenuEntry> entries;
  std::size_t index = 0;
  for (const auto& item : *items) {
    // The index counts separators too, so a refusal names the position in the page's own list: a
    // bad item after one entry and one separator is items[2].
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
    // Only a literal false disables an item; a missing or null enabled leaves it enabled.
    entries.push_back(MenuEntry{.separator = false,
                                .id = item["id"].get<std::string>(),
                                .text = item["text"].get<std::string>(),
                                .enabled = !item.contains("enabled") || item["enabled"] != false});
  }
  return entries;
}

}  // namespace

void add_popup_menu_commands(CommandRegistry& registry, PopupMenuPort& port) {
  registry.add("shell:popup_menu.show", decode_items,
               [&port](std::vector<MenuEntry> entries, CommandCall& call) {
                 // The callback holds its own copy of the reply, because the menu may close after
                 // this handler has returned.
                 port.show(call.window_label, std::move(entries),
                           [reply = call.reply](std::optional<std::string> chosen) {
                             reply.resolve(chosen ? Json(*chosen) : Json(nullptr));
                           });
               });
}

}  // namespace ombrel
