#include "shell/desktop/wall_clock_watch.hpp"

#include <glib-unix.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <utility>

namespace ombrel::shell {

namespace {

// Far beyond any session; reached only by a clock set past it, which is itself a setting of the clock.
constexpr std::time_t kFarAhead = std::time_t{1} << 40;

}  // namespace

WallClockWatch::WallClockWatch(std::function<void()> on_set) : on_set_(std::move(on_set)) {
  fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  // Without the watch the page still hears of a wake; only a clock set while it sleeps goes unseen.
  if (fd_ < 0) return;
  if (!arm()) {
    close(fd_);
    fd_ = -1;
    return;
  }
  source_ = g_unix_fd_add(
      fd_, G_IO_IN,
      [](gint, GIOCondition, gpointer self) -> gboolean {
        return static_cast<WallClockWatch*>(self)->on_readable() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
      },
      this);
}

WallClockWatch::~WallClockWatch() {
  if (source_ != 0) g_source_remove(source_);
  if (fd_ >= 0) close(fd_);
}

bool WallClockWatch::arm() {
  itimerspec at{};
  at.it_value.tv_sec = kFarAhead;
  return timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr) == 0;
}

bool WallClockWatch::on_readable() {
  std::uint64_t expirations = 0;
  const ssize_t got = read(fd_, &expirations, sizeof expirations);
  if (got < 0 && errno == EAGAIN) return true;
  // A clock set past the far instant: armed again it would fire at once, for ever.
  const bool keep = !(got == sizeof expirations) && arm();
  if (!keep) source_ = 0;
  // A set clock cancels the timer (ECANCELED); armed again, it hears the next setting too.
  on_set_();
  return keep;
}

}  // namespace ombrel::shell
