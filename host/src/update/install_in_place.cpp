#include "update/install_in_place.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace ombrel {

namespace {

Error failed(std::string text) { return Error{ErrorKind::storage, std::move(text)}; }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

Result<std::filesystem::path> stage_beside(const std::filesystem::path& target) {
  // Hidden, and named so a leftover from a crash is recognisable.
  std::string name = (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
  const Descriptor fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd.ok()) return failed("folder not writable");
  return std::filesystem::path(name);
}

Result<void> install_over(const std::filesystem::path& staged, const std::filesystem::path& target) {
  struct stat old_file {};
  if (::stat(target.c_str(), &old_file) != 0) return failed("installed file missing");
  {
    const Descriptor fd(::open(staged.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.ok() || ::fsync(fd.get()) != 0 || ::fchmod(fd.get(), old_file.st_mode & 07777) != 0) {
      return failed("staged file not flushed");
    }
  }
  if (::rename(staged.c_str(), target.c_str()) != 0) return failed("rename refused");
  // The rename itself lives in the folder: flushed, it survives a power cut.
  const Descriptor folder(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.ok()) (void)::fsync(folder.get());
  return {};
}

}  // namespace ombrel
