#pragma once
// The user's other applications and files: export_data, frontmost_app and hide_frontmost_app.

#include <string>

#include "commands/command_registry.hpp"
#include "core/result.hpp"

namespace ombrel {

class ExportPort {
 public:
  virtual ~ExportPort() = default;
  // Writes the export document into the Downloads folder; the full path written.
  virtual Result<std::string> export_data(const std::string& filename, const std::string& json) = 0;
};

void add_workspace_commands(CommandRegistry& registry, ExportPort& port);

}  // namespace ombrel
