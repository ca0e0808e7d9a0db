#pragma once
// Tells when the wall clock is set (by hand, by a time daemon's step, by a new time zone's sync), so the page
// can look at its timer again while it sleeps. A timerfd armed with TFD_TIMER_CANCEL_ON_SET wakes only
// then: nothing runs while the clock is left alone. Main thread only.

#include <functional>

namespace ombrel::shell {

class WallClockWatch {
 public:
  explicit WallClockWatch(std::function<void()> on_set);
  ~WallClockWatch();
  WallClockWatch(const WallClockWatch&) = delete;
  WallClockWatch& operator=(const WallClockWatch&) = delete;

 private:
  bool arm();
  bool on_readable();  // whether to keep watching

  std::function<void()> on_set_;
  int fd_ = -1;
  unsigned source_ = 0;
};

}  // namespace ombrel::shell
