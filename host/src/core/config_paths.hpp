#pragma once
// Where the per-user configuration lives: the user's configuration folder and, inside it, the
// application's own folder named after its identifier.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ombrel {

// Reads one environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
EnvLookup process_env();

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; nullopt when neither can be used.
std::optional<std::filesystem::path> user_config_dir(const EnvLookup& env);

// The user's configuration folder plus the application identifier.
std::optional<std::filesystem::path> app_config_dir(const EnvLookup& env);

}  // namespace ombrel
