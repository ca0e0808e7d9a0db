#pragma once
// Native pop-up menus: shell:popup_menu.show {items} answers the chosen item's id, or null when the menu
// closes without a choice.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_registry.hpp"

namespace ombrel {

struct MenuEntry {
  bool separator = false;
  std::string id;
  std::string text;
  bool enabled = true;
};

class PopupMenuPort {
 public:
  virtual ~PopupMenuPort() = default;
  // Shows `entries` at the pointer over the window `window_label`. `closed` is called once, on the main
  // thread, with the chosen id, or nullopt when nothing was chosen or the menu could not be shown.
  virtual void show(std::string_view window_label, std::vector<MenuEntry> entries,
                    std::function<void(std::optional<std::string>)> closed) = 0;
};

void add_popup_menu_commands(CommandRegistry& registry, PopupMenuPort& port);

}  // namespace ombrel
