#pragma once
// Holds off the system's sleep until the page has paused and saved its session: a delay lock is held while
// awake, "power:suspend" goes to the pages when sleep is announced, and the lock is let go once the main
// page says its pause is stored, or when the bound runs out, whichever comes first.

#include <chrono>
#include <cstdint>
#include <string_view>

#include "commands/power_commands.hpp"

namespace ombrel {

// What the gate needs from the desktop; the shell implements it over logind.
class SleepPort {
 public:
  virtual ~SleepPort() = default;
  // Asks for a delay lock; it may arrive later or never (no login manager): the gate does not wait for it.
  virtual void take_lock() = 0;
  // Lets the lock go if one is held; sleep may then proceed.
  virtual void release_lock() = 0;
  // Sends an event with a null payload to every window.
  virtual void send(std::string_view event) = 0;
  // Calls `SleepGate::deadline_passed(ticket)` once, `after` from now.
  virtual void arm_deadline(std::uint64_t ticket, std::chrono::milliseconds after) = 0;
};

inline constexpr std::chrono::milliseconds kSleepSaveBound{3000};

class SleepGate final : public PowerPort {
 public:
  explicit SleepGate(SleepPort& platform, std::chrono::milliseconds bound = kSleepSaveBound)
      : platform_(platform), bound_(bound) {}

  // Takes the first lock.
  void start();
  // logind's PrepareForSleep: true before sleep, false after wake.
  void prepare_for_sleep(bool sleeping);
  // The main page has stored its pause.
  void page_saved() override;
  void deadline_passed(std::uint64_t ticket);

 private:
  void let_go();

  SleepPort& platform_;
  std::chrono::milliseconds bound_;
  bool waiting_for_page_ = false;  // sleep announced, lock still held
  bool asleep_ = false;            // between the announcement and the wake
  std::uint64_t ticket_ = 0;       // tells this sleep's deadline from an earlier one's
};

}  // namespace ombrel
