#pragma once
// The process's life: shell:process.exit and restart_to_update.

#include "commands/command_registry.hpp"

namespace ombrel {

class ProcessPort {
 public:
  virtual ~ProcessPort() = default;
  // Ends the main loop; the process exits with `code`.
  virtual void exit(int code) = 0;
  // Ends the program as a quit does (queued writes finish), then starts the installed executable again.
  virtual void restart() = 0;
};

void add_process_commands(CommandRegistry& registry, ProcessPort& port);

}  // namespace ombrel
