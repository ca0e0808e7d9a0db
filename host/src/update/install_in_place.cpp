#include "update/install_in_place.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace ombrel {

namespace {

Error failed(std::string text) { return Error{ErrorKind::storage, std::move(text)}; }

// Hidden, and named so a leftover from a crash is recognisable: ".ombrel.update-" and mkostemp's six.
std::string staged_prefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".update-";
}

constexpr std::string_view kNameLetters = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool is_staged_name(const std::string& name, const std::string& prefix) {
  if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return kNameLetters.find(c) != std::string_view::npos; });
}

std::string random_suffix() {
  std::string suffix(6, '0');
  for (char& c : suffix)
    c = kNameLetters[randombytes_uniform(static_cast<std::uint32_t>(kNameLetters.size()))];
  return suffix;
}

// A full disk, a full quota and a file size limit all mean the file does not fit.
Error write_failed(int error) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) return Error{ErrorKind::no_space, "disk full"};
  return failed("staged file not written");
}

}  // namespace

Result<StagedFile> StagedFile::beside(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path();
  // Without a name until it is installed: an attempt that fails or is killed leaves nothing behind, even in
  // a folder made read-only meanwhile.
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  std::filesystem::path path;
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
    // A file system without unnamed files.
    std::string name = (folder / (staged_prefix(target) + "XXXXXX")).string();
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    path = name;
  }
  if (fd < 0) return failed("folder not writable");
  StagedFile staged(folder, std::move(path), fd);
  // Held until the file is gone or installed; the sweep leaves a locked file alone.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return failed("staged file not lockable");
  return staged;
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      path_(std::move(other.path_)),
      fd_(other.fd_),
      installed_(other.installed_) {
  other.fd_ = -1;
  other.installed_ = true;  // nothing left for the moved-from one to remove
}

StagedFile::~StagedFile() {
  if (!installed_ && !path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  if (fd_ >= 0) ::close(fd_);
}

Result<void> StagedFile::append(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return write_failed(errno);
    if (wrote == 0) return failed("staged file not written");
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

Result<void> StagedFile::name_it(const std::filesystem::path& target) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (int tries = 0; tries < 16; ++tries) {
    const std::filesystem::path name = folder_ / (staged_prefix(target) + random_suffix());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      path_ = name;
      return {};
    }
    if (errno != EEXIST) return failed("staged file not named");
  }
  return failed("staged file not named");
}

Result<void> StagedFile::install_over(const std::filesystem::path& target) {
  struct stat old_file {};
  if (::stat(target.c_str(), &old_file) != 0) return failed("installed file missing");
  if (::fsync(fd_) != 0) return write_failed(errno);
  if (::fchmod(fd_, old_file.st_mode & 07777) != 0) return failed("staged file not flushed");
  if (path_.empty()) {
    if (auto named = name_it(target); !named) return named;
  }
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    // Gone before this gives up; where the folder no longer lets it go (made read-only meanwhile), at least
    // it holds nothing and runs nowhere.
    if (::unlink(path_.c_str()) != 0) {
      (void)::ftruncate(fd_, 0);
      (void)::fchmod(fd_, 0600);
    }
    path_.clear();
    return failed("rename refused");
  }
  installed_ = true;
  // The rename itself lives in the folder: flushed, it survives a power cut.
  const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

std::optional<FileIdentity> identity_of(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{
      .device = static_cast<std::uint64_t>(info.st_dev),
      .inode = static_cast<std::uint64_t>(info.st_ino),
      .size = static_cast<std::uint64_t>(info.st_size),
      .modified_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::optional<std::uint64_t> free_bytes(const std::filesystem::path& folder) {
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace ombrel
