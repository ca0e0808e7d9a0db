#pragma once
// Writing the export document into the Downloads folder.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace ombrel {

// The caller's name with every "/" and "\" replaced by "_"; nothing else is changed.
std::string export_file_name(std::string_view filename);

// The Downloads folder: the user's XDG entry when there is one, else "Downloads" in the home folder,
// created when missing. Fails with "no downloads dir: " and the reason.
Result<std::filesystem::path> downloads_folder(const char* xdg_download, const char* home);

// Writes `json` as `folder`/export_file_name(filename), replacing an existing file. The new content
// goes to a temporary file first, so a failed write never leaves a truncated export behind.
// The file gets the mode the umask leaves of 0666. A name holding a NUL is refused and nothing is
// written. Answers the full path written, or fails with "write failed: " and the system's text.
Result<std::string> write_export(const std::filesystem::path& folder, std::string_view filename,
                                 std::string_view json);

}  // namespace ombrel
