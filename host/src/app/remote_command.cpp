/*
 * Checks names by exact match against the fixed command list and turns "toggle" into a concrete
 * command, passing other names through unchanged.
 */
#include "app/remote_command.hpp"

#include <algorithm>

namespace ombrel {

bool is_remote_command(std::string_view name) {
  return std::find(std::begin(kRemoteCommands), std::end(kRemoteCommands), name) != std::end(kRemoteCommands);
}

std::string_view tray_command_for(std::string_view command, std::string_view status) {
  if (command != "toggle") return command;
  if (status == "running") return "pause";
  if (status == "paused") return "resume";
  return "start";
}

}  // namespace ombrel
