/*
 * Carries out the program's platform commands by forwarding them to the notch panel, the painted
 * area, the export writer or the process restart; the rest do nothing or answer with an empty
 * string.
 */
#include "shell/shell_command_host.hpp"

#include <glib.h>

#include "shell/process_control.hpp"
#include "workspace/export_file.hpp"

namespace ombrel::shell {

// The status item, secondary windows and the frontmost
// application arrive with their own modules; until then these answer their defaults.
NotchGeometry ShellCommandHost::get_geometry(std::string_view) { return panel_.measure_geometry(); }

void ShellCommandHost::release_focus(std::string_view) { panel_.release_focus(); }

void ShellCommandHost::zone_set(std::uint32_t, std::uint32_t height) {
  // Null until follow_zone_with() has been called, so a zone set earlier is dropped; only the
  // height is passed on.
  if (painted_ != nullptr) painted_->follow_zone(height);
}

void ShellCommandHost::set_tray_title(const std::string&) {}

void ShellCommandHost::open_secondary(const std::string&) {}

ExportOutcome ShellCommandHost::export_data(const std::string& filename, const std::string& json) {
  // GLib owns this string, so it is not freed here.
  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (downloads == nullptr) {
    return {false, "no downloads dir: the Downloads folder is not configured"};
  }
  return write_export(downloads, filename, json);
}

std::string ShellCommandHost::frontmost_app() { return {}; }

std::string ShellCommandHost::hide_frontmost_app() { return {}; }

void ShellCommandHost::restart_to_update() { restart_process(); }

}  // namespace ombrel::shell
