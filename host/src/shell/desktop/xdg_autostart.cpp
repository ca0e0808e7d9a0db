/*
 * Passes the port's calls to the free autostart functions with the stored folder and executable
 * path, or returns an error when one they need is missing.
 */
#include "shell/desktop/xdg_autostart.hpp"

#include <system_error>

#include "workspace/autostart_entry.hpp"

namespace ombrel::shell {
namespace {

const Error kNoDir{ErrorKind::platform, "no config dir: neither XDG_CONFIG_HOME nor HOME is usable"};

}  // namespace

XdgAutostart::XdgAutostart() : dir_(autostart_dir(process_env())) {
  std::error_code error;
  const auto link = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, `executable_` stays empty and only enabling fails: querying and
  // disabling need just the folder.
  if (!error) executable_ = installed_executable(link.string());
}

Result<bool> XdgAutostart::autostart_enabled() {
  if (!dir_) return kNoDir;
  // Qualified because the member of the same name hides the free function here.
  return ombrel::autostart_enabled(*dir_);
}

Result<void> XdgAutostart::enable_autostart() {
  if (!dir_) return kNoDir;
  if (!executable_) return Error{ErrorKind::platform, "no executable: /proc/self/exe cannot be read"};
  return ombrel::enable_autostart(*dir_, *executable_);
}

Result<void> XdgAutostart::disable_autostart() {
  if (!dir_) return kNoDir;
  return ombrel::disable_autostart(*dir_);
}

}  // namespace ombrel::shell
