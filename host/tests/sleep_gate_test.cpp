/*
 * Plays scripted sequences of sleep, wake, save and deadline events into the gate and compares
 * everything it asked of the platform, in order. No clock runs: the double notes each deadline
 * with its ticket, and the script decides when, or whether, it passes. A lock is taken at the
 * start, released once per announced sleep and taken again on wake.
 */
#include "power/sleep_gate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ombrel {
namespace {

// Records what the gate asked of the desktop, in order; deadlines are fired by the test.
class RecordingSleepPlatform final : public SleepPort {
 public:
  std::vector<std::string> calls;
  std::vector<std::uint64_t> tickets;

  void take_lock() override { calls.emplace_back("take"); }
  void release_lock() override { calls.emplace_back("release"); }
  void send(std::string_view event) override { calls.push_back(std::string{event}); }
  void arm_deadline(std::uint64_t ticket, std::chrono::milliseconds after) override {
    calls.push_back("deadline " + std::to_string(after.count()));
    // Tickets are kept in arming order, so a script can hand back an old one after a newer
    // deadline was armed.
    tickets.push_back(ticket);
  }
};

// One step of a scenario: "sleep", "wake", "saved", or "deadline N" (the Nth deadline armed, from 0).
void step(SleepGate& gate, RecordingSleepPlatform& platform, const std::string& what) {
  if (what == "sleep") gate.prepare_for_sleep(true);
  if (what == "wake") gate.prepare_for_sleep(false);
  if (what == "saved") gate.page_saved();
  // Passes ticket 0 directly, because the script using it has armed no deadline whose ticket could
  // be looked up.
  if (what == "stray deadline") gate.deadline_passed(0);
  // The index after the prefix picks the ticket: "deadline 0" is the first one armed. at() throws
  // when a script names a deadline that was never armed. "stray deadline" does not begin with the
  // prefix, so it is not handled twice.
  if (what.starts_with("deadline ")) gate.deadline_passed(platform.tickets.at(std::stoul(what.substr(9))));
}

TEST(SleepGate, HoldsSleepUntilThePageSavedOrTheBoundRunsOut) {
  const struct {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> expected;  // after start's "take"
  } cases[] = {
      {"the page saves in time",
       {"sleep", "saved", "deadline 0", "wake"},
       {"deadline 3000", "power:suspend", "release", "power:resume", "take"}},
      {"the page never answers: the bound lets sleep go",
       {"sleep", "deadline 0", "saved", "wake"},
       {"deadline 3000", "power:suspend", "release", "power:resume", "take"}},
      {"a save or a stray deadline with no sleep announced keeps the lock", {"saved", "stray deadline"}, {}},
      {"a wake with no sleep announced sends nothing", {"wake"}, {}},
      {"a repeated announcement starts no second wait",
       {"sleep", "sleep", "saved", "saved"},
       {"deadline 3000", "power:suspend", "release"}},
      {"sleep called off before the page answered: the old lock goes, a new one is taken",
       {"sleep", "wake", "saved"},
       {"deadline 3000", "power:suspend", "release", "power:resume", "take"}},
      {"an earlier sleep's deadline does not cut the next one short",
       {"sleep", "saved", "wake", "sleep", "deadline 0", "saved"},
       {"deadline 3000", "power:suspend", "release", "power:resume", "take", "deadline 3000", "power:suspend",
        "release"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSleepPlatform platform;
    SleepGate gate(platform);
    gate.start();
    for (const auto& s : c.steps) step(gate, platform, s);
    // Each script runs on a started gate, so the first lock is part of every expected list and the
    // cases leave it out.
    std::vector<std::string> expected{"take"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(platform.calls, expected);
  }
}

}  // namespace
}  // namespace ombrel
