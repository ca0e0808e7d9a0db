/*
 * Works out the configuration folder from environment variables, read through a lookup passed in
 * so that a caller can supply its own values.
 */
#include "core/config_paths.hpp"

#include <cstdlib>

#include "core/app_config.hpp"

namespace ombrel {

EnvLookup process_env() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    // Copied at once, since a later change to the environment may invalidate getenv's pointer. A
    // variable set to nothing yields an empty string, not nullopt.
    return std::string{value};
  };
}

std::optional<std::filesystem::path> user_config_dir(const EnvLookup& env) {
  // A relative XDG_CONFIG_HOME is invalid by the XDG rules and would depend on the working folder.
  if (const auto xdg = env("XDG_CONFIG_HOME");
      xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg);
  }
  if (const auto home = env("HOME"); home && !home->empty() && std::filesystem::path(*home).is_absolute()) {
    return std::filesystem::path(*home) / ".config";
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> app_config_dir(const EnvLookup& env) {
  auto base = user_config_dir(env);
  if (!base) return std::nullopt;
  // Only builds the path, creating no folder: HOME=/home/u gives /home/u/.config/com.ombrel.app.
  return *base / std::string(app_identifier);
}

}  // namespace ombrel
