#pragma once
// The user's other applications and files: export_data, frontmost_app, frontmost_visibility and
// hide_frontmost_app.

#include <optional>
#include <string>
#include <vector>

#include "commands/command_registry.hpp"
#include "core/result.hpp"
#include "workspace/frontmost_app.hpp"

namespace ombrel {

class ExportPort {
 public:
  virtual ~ExportPort() = default;
  // Writes the export document into the Downloads folder; the full path written.
  virtual Result<std::string> export_data(const std::string& filename, const std::string& json) = 0;
};

class FrontmostPort {
 public:
  virtual ~FrontmostPort() = default;
  // The class of the active window, or nullopt when none is active or the active one is ours.
  virtual std::optional<WindowClass> frontmost() = 0;
  // The installed applications' desktop entries.
  virtual std::vector<DesktopEntry> desktop_entries() = 0;
  // Iconifies every window of that application except ours.
  virtual void hide_application(const WindowClass& application) = 0;
  // What the desktop tells about the application in front, asked now (a window manager may start late).
  virtual FrontSources front_sources() = 0;
};

void add_workspace_commands(CommandRegistry& registry, ExportPort& port, FrontmostPort& frontmost);

}  // namespace ombrel
