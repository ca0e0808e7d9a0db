#pragma once
// Replacing the installed executable without a moment in which it is missing or half written: the new file
// is written beside it, flushed, given the old mode, and renamed over it. A staged file is locked while its
// attempt lives, so the sweep at start removes only what a crashed attempt left.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace ombrel {

class StagedFile {
 public:
  // A new empty file, readable and writable by the owner only, in `target`'s folder (a rename never crosses
  // a file system). Fails with a storage error when that folder is not writable.
  static Result<StagedFile> beside(const std::filesystem::path& target);

  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  // Removes the file unless it was installed.
  ~StagedFile();

  const std::filesystem::path& path() const { return path_; }
  Result<void> append(std::string_view bytes);
  // Up to `size` bytes from the start of what was written.
  std::string head(std::size_t size) const;
  // Flushes the file, gives it `target`'s permissions, renames it over `target` and flushes the folder.
  Result<void> install_over(const std::filesystem::path& target);

 private:
  StagedFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

  std::filesystem::path path_;
  int fd_ = -1;
  bool installed_ = false;
};

// Removes the files staged beside `target` that no living attempt holds (left by a crash or a kill).
void sweep_staged_files(const std::filesystem::path& target);

}  // namespace ombrel
