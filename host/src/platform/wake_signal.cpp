#include "platform/wake_signal.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace ombrel::platform {

WakeSignal::WakeSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

WakeSignal::~WakeSignal() { close(fd_); }

void WakeSignal::raise() noexcept {
  const std::uint64_t one = 1;
  // A full counter (EAGAIN) is still raised, which is all that matters.
  [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

bool WakeSignal::lower() noexcept {
  std::uint64_t count = 0;
  return read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count) && count > 0;
}

}  // namespace ombrel::platform
