#pragma once
// The process's life: shell:process.exit and restart_to_update.

#include "commands/command_registry.hpp"

namespace ombrel {

class ProcessPort {
 public:
  virtual ~ProcessPort() = default;
  // Ends the main loop; the process exits with `code`.
  virtual void exit(int code) = 0;
  // Replaces the process with a fresh run of the installed executable. Returns only if that failed.
  virtual void restart() = 0;
};

void add_process_commands(CommandRegistry& registry, ProcessPort& port);

}  // namespace ombrel
