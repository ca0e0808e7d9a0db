#include "power/sleep_gate.hpp"
#include "core/wire_events.hpp"

namespace ombrel {

void SleepGate::start() { platform_.take_lock(); }

void SleepGate::prepare_for_sleep(bool sleeping) {
  if (sleeping) {
    // logind repeats nothing, but a second announcement must not start a second wait.
    if (asleep_) return;
    asleep_ = true;
    waiting_for_page_ = true;
    platform_.arm_deadline(++ticket_, bound_);
    platform_.send(wire_events::power_suspend);
    return;
  }
  if (!asleep_) return;
  asleep_ = false;
  // A wake before the page answered (sleep aborted): the old lock goes, a fresh one follows.
  let_go();
  platform_.send(wire_events::power_resume);
  platform_.take_lock();
}

void SleepGate::page_saved() { let_go(); }

void SleepGate::deadline_passed(std::uint64_t ticket) {
  if (ticket == ticket_) let_go();
}

void SleepGate::let_go() {
  if (!waiting_for_page_) return;
  waiting_for_page_ = false;
  platform_.release_lock();
}

}  // namespace ombrel
