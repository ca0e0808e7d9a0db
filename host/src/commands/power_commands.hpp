#pragma once
// Sleep and wake: the main page tells the host that its pause is stored (power_suspend_ready).

#include "commands/command_registry.hpp"

namespace ombrel {

class PowerPort {
 public:
  virtual ~PowerPort() = default;
  // The main page has paused and stored its session after "power:suspend": sleep may go ahead.
  virtual void page_saved() = 0;
};

// `port` may be null (no power service): the command is then answered and does nothing.
void add_power_commands(CommandRegistry& registry, PowerPort* port);

}  // namespace ombrel
