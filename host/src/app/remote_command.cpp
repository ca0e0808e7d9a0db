/*
 * Looks a name up in the command table by exact, case-sensitive match.
 */
#include "app/remote_command.hpp"

#include <algorithm>

namespace ombrel {

bool is_remote_command(std::string_view name) {
  return std::find(std::begin(kRemoteCommands), std::end(kRemoteCommands), name) != std::end(kRemoteCommands);
}

}  // namespace ombrel
