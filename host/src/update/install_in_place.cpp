/*
 * Stages a new executable as a hidden file beside the old one and swaps it in with a rename. The
 * order is beside, then append until the bytes are in, then install_over; head lets a caller
 * inspect the content before the swap. A StagedFile owns the descriptor and the lock on it, and
 * its destructor deletes what was not installed. The sweep relies on the same name pattern and
 * lock to tell leftovers from running attempts.
 */
#include "update/install_in_place.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace ombrel {

namespace {

Error failed(std::string text) { return Error{ErrorKind::storage, std::move(text)}; }

// Hidden, and named so a leftover from a crash is recognisable: ".ombrel.update-" and mkostemp's six.
std::string staged_prefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".update-";
}

// For a target named ombrel, ".ombrel.update-a1B2c3" matches, while ".ombrel.update-a1B2c3.bak"
// fails on its length.
bool is_staged_name(const std::string& name, const std::string& prefix) {
  if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

}  // namespace

Result<StagedFile> StagedFile::beside(const std::filesystem::path& target) {
  std::string name = (target.parent_path() / (staged_prefix(target) + "XXXXXX")).string();
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return failed("folder not writable");
  // mkostemp has written the real name into `name` by now. From here the destructor cleans up, so
  // a failed lock leaves no file behind.
  StagedFile staged(std::filesystem::path(name), fd);
  // Held until the file is gone or installed; the sweep leaves a locked file alone.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return failed("staged file not lockable");
  return staged;
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), installed_(other.installed_) {
  other.fd_ = -1;
  other.installed_ = true;  // nothing left for the moved-from one to remove
}

// The name is removed before the descriptor closes, so the lock still holds while the file
// disappears.
StagedFile::~StagedFile() {
  if (!installed_) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  if (fd_ >= 0) ::close(fd_);
}

Result<void> StagedFile::append(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take fewer bytes than offered, so the loop goes on with the rest. A result of
    // zero counts as a failure, which keeps the loop from spinning.
    const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return failed("staged file not written");
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return {};
}

std::string StagedFile::head(std::size_t size) const {
  std::string bytes(size, '\0');
  // pread leaves the write position alone, so a later append still continues at the end.
  const ssize_t got = ::pread(fd_, bytes.data(), size, 0);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

Result<void> StagedFile::install_over(const std::filesystem::path& target) {
  struct stat old_file {};
  if (::stat(target.c_str(), &old_file) != 0) return failed("installed file missing");
  // The content must reach the disk before the rename, or a power cut could leave the target's
  // name on an incomplete file. The staged file starts as 0600; a target of 0755 passes that mode
  // on.
  if (::fsync(fd_) != 0 || ::fchmod(fd_, old_file.st_mode & 07777) != 0)
    return failed("staged file not flushed");
  if (::rename(path_.c_str(), target.c_str()) != 0) return failed("rename refused");
  // The staged name no longer exists, so the destructor must not try to remove it.
  installed_ = true;
  // The rename itself lives in the folder: flushed, it survives a power cut.
  const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    (void)::fsync(folder);
    ::close(folder);
  }
  return {};
}

void sweep_staged_files(const std::filesystem::path& target) {
  const std::string prefix = staged_prefix(target);
  std::error_code error;
  std::filesystem::directory_iterator entries(target.parent_path(), error);
  if (error) return;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (!is_staged_name(name, prefix) || !entry.is_regular_file(error) || entry.is_symlink(error)) continue;
    // A flock belongs to the open file description, so this separate open conflicts even with a
    // StagedFile held by this same process.
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    // Another instance's attempt in progress holds its lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) std::filesystem::remove(entry.path(), error);
    ::close(fd);
  }
}

}  // namespace ombrel
