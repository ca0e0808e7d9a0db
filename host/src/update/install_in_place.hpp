#pragma once
// Replacing the installed executable without a moment in which it is missing or half written: the new file
// is written beside it, flushed, given the old mode, and renamed over it.

#include <filesystem>

#include "core/result.hpp"

namespace ombrel {

// A new empty file, readable and writable by the owner only, in `target`'s folder (a rename never crosses a
// file system). Fails when that folder is not writable.
Result<std::filesystem::path> stage_beside(const std::filesystem::path& target);

// Flushes `staged`, gives it `target`'s permissions, renames it over `target` and flushes the folder.
Result<void> install_over(const std::filesystem::path& staged, const std::filesystem::path& target);

}  // namespace ombrel
