#pragma once
// Launch at login: shell:autostart.is_enabled, .enable and .disable.

#include "commands/command_registry.hpp"
#include "core/result.hpp"

namespace ombrel {

class AutostartPort {
 public:
  virtual ~AutostartPort() = default;
  // Whether the program is registered to start at login.
  virtual Result<bool> autostart_enabled() = 0;
  virtual Result<void> enable_autostart() = 0;
  virtual Result<void> disable_autostart() = 0;
};

void add_autostart_commands(CommandRegistry& registry, AutostartPort& port);

}  // namespace ombrel
