#pragma once
// Replacing the installed executable without a moment in which it is missing or half written: the new file
// is written beside it as a file with no name, flushed, given the old mode, named and renamed over it at
// once. Until then nothing a failed or killed attempt wrote stays behind; a file named but not installed
// (a crash in between, or a file system without unnamed files) is locked while its attempt lives, so the
// sweep at start removes only what a crashed attempt left.

#include <cstdint>
#include <filesystem>
#include <optional>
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

  // A no_space error when the disk (or the file size limit) has no room for `bytes`.
  Result<void> append(std::string_view bytes);
  // Up to `size` bytes from the start of what was written.
  std::string head(std::size_t size) const;
  // Flushes the file, gives it `target`'s permissions, renames it over `target` and flushes the folder. A
  // file that cannot be renamed is removed before this gives up, or, in a folder that no longer lets it
  // go, emptied.
  Result<void> install_over(const std::filesystem::path& target);

 private:
  StagedFile(std::filesystem::path folder, std::filesystem::path path, int fd)
      : folder_(std::move(folder)), path_(std::move(path)), fd_(fd) {}
  // Gives a file made without a name one beside its target.
  Result<void> name_it(const std::filesystem::path& target);

  std::filesystem::path folder_;
  std::filesystem::path path_;  // empty while the file has no name
  int fd_ = -1;
  bool installed_ = false;
};

// Removes the files staged beside `target` that no living attempt holds (left by a crash or a kill).
void sweep_staged_files(const std::filesystem::path& target);

// Which file a path holds: a file replaced by a rename or rewritten in place reads as another one.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> identity_of(const std::filesystem::path& file);

// Bytes an unprivileged writer may still put in `folder`'s file system; nullopt when it cannot be told.
std::optional<std::uint64_t> free_bytes(const std::filesystem::path& folder);

}  // namespace ombrel
