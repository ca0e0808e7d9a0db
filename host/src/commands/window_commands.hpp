#pragma once
// Secondary windows: open_secondary, and start_window_drag from their own header.

#include <optional>
#include <string>
#include <string_view>

#include "commands/command_registry.hpp"

namespace ombrel {

// One settings or statistics window: its label (the kind itself), title, inner size and page.
struct SecondaryWindowConfig {
  std::string label;
  std::string title;
  int width = 0;
  int height = 0;
  std::string page;
};

// The window of that kind, or nullopt for a kind that has none.
std::optional<SecondaryWindowConfig> secondary_window(std::string_view kind);

class SecondaryWindowPort {
 public:
  virtual ~SecondaryWindowPort() = default;
  // Shows, focuses and activates the window labelled `window.label`, creating it first when there is
  // none. Failures are the shell's to swallow.
  virtual void open_secondary(const SecondaryWindowConfig& window) = 0;
  // Lets the window manager move the window labelled `label` with the pointer while its button stays down
  // from the press on the page's header; nothing when the button is up already (a click, not a drag).
  virtual void start_window_drag(std::string_view label) = 0;
};

void add_window_commands(CommandRegistry& registry, SecondaryWindowPort& port);

}  // namespace ombrel
