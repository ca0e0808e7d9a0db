#pragma once
// The updater's settings as this process uses them: the build's own, plus, in builds made with test hooks,
// overrides the end-to-end tests set in the environment (their loopback server, key, CA and short waits).
// A build without test hooks ignores the environment entirely.

#include <optional>
#include <string>

#include "core/config_paths.hpp"
#include "update/update_checks.hpp"
#include "update/updater.hpp"

namespace ombrel {

UpdateSettings update_settings(const EnvLookup& env);
UpdateWaits update_waits(const EnvLookup& env);
// A CA file to trust instead of the system's; always nullopt without test hooks.
std::optional<std::string> update_ca_file(const EnvLookup& env);

}  // namespace ombrel
