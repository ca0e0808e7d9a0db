#pragma once
// The launch-at-login port: an XDG autostart entry that starts this executable by its absolute path.

#include <filesystem>
#include <optional>
#include <string>

#include "commands/autostart_commands.hpp"

namespace ombrel::shell {

class XdgAutostart final : public AutostartPort {
 public:
  // Reads the folder and the executable's path once, before an update can replace the binary.
  XdgAutostart();

  Result<bool> autostart_enabled() override;
  Result<void> enable_autostart() override;
  Result<void> disable_autostart() override;

 private:
  std::optional<std::filesystem::path> dir_;
  std::optional<std::string> executable_;
};

}  // namespace ombrel::shell
