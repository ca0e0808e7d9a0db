#pragma once
// Native pop-up menus: shell:popup_menu.show {items, anchor?} answers the chosen item's id, or null when the
// menu closes without a choice.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_registry.hpp"
#include "notch/notch_outline.hpp"

namespace ombrel {

struct MenuEntry {
  bool separator = false;
  std::string id;
  std::string text;
  bool enabled = true;
};

struct MenuRequest {
  std::vector<MenuEntry> entries;
  // A box in the window's points the menu drops from, for a menu opened from the keyboard (the pointer
  // may be anywhere then); nullopt: at the pointer.
  std::optional<OutlineRect> anchor;
};

class PopupMenuPort {
 public:
  virtual ~PopupMenuPort() = default;
  // Shows the entries at the pointer over the window `window_label`, or below the anchor. `closed` is
  // called once, on the main thread, with the chosen id, or nullopt when nothing was chosen or the menu
  // could not be shown.
  virtual void show(std::string_view window_label, MenuRequest request,
                    std::function<void(std::optional<std::string>)> closed) = 0;
};

void add_popup_menu_commands(CommandRegistry& registry, PopupMenuPort& port);

}  // namespace ombrel
