#pragma once
// A flag one thread raises and another can sleep on with poll(2), next to other descriptors.

namespace ombrel::platform {

class WakeSignal {
 public:
  WakeSignal();  // throws std::system_error when no descriptor is left
  ~WakeSignal();
  WakeSignal(const WakeSignal&) = delete;
  WakeSignal& operator=(const WakeSignal&) = delete;

  // Safe from any thread; raising a raised signal changes nothing.
  void raise() noexcept;
  // Lowers the signal again; returns whether it was raised.
  bool lower() noexcept;
  int fd() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace ombrel::platform
