#pragma once
// Launch at login as an XDG autostart entry: the entry's text, where it lives, and writing, removing
// and reading it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/config_paths.hpp"
#include "core/result.hpp"

namespace ombrel {

// The entry's file name inside the autostart folder.
inline constexpr std::string_view kAutostartFileName = "ombrel.desktop";

// <user configuration folder>/autostart; nullopt when there is no usable configuration folder.
std::optional<std::filesystem::path> autostart_dir(const EnvLookup& env);

// The executable named by the text of the /proc/self/exe link: a binary replaced while running reads
// "<path> (deleted)", and the path is what a later login must start.
std::string installed_executable(std::string_view link_text);

// One argument of an Exec value: quoted when it holds a reserved character, "%" doubled, and every
// backslash escaped once more for the string value it sits in. Refuses control characters and text that
// is not UTF-8, which no desktop entry can carry safely.
Result<std::string> quote_exec_argument(std::string_view argument);

// The whole entry that starts `executable` (an absolute path) at login.
Result<std::string> autostart_entry_text(std::string_view executable);

// Whether the text of an entry still starts the program: false when it is hidden or switched off.
bool entry_starts_at_login(std::string_view text);

// Writes the entry for `executable` into `dir` (created when missing), replacing one that is there. The
// text goes to a temporary file first, so a failed write never leaves a half entry behind.
Result<void> enable_autostart(const std::filesystem::path& dir, std::string_view executable);

// Removes the entry; an entry that is not there is already disabled.
Result<void> disable_autostart(const std::filesystem::path& dir);

// Whether `dir` holds an entry that starts the program.
bool autostart_enabled(const std::filesystem::path& dir);

}  // namespace ombrel
