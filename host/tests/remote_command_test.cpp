/*
 * Pins down two checks on command strings: whether a command opens the composer, given the last
 * reported timer status, and whether a name is accepted at all.
 */
#include "app/remote_command.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ombrel {
namespace {

TEST(RemoteCommand, TheNotchTakesTheKeyboardOnlyForCommandsThatOpenTheComposer) {
  // For toggle the status decides: running and paused give false, while an empty status counts
  // like idle and gives true. By contrast, start opens the composer even while running.
  const struct {
    const char* command;
    const char* status;  // the timer status the page last reported
    bool opens;
  } cases[] = {
      {"toggle", "running", false},  {"toggle", "paused", false}, {"toggle", "idle", true},
      {"toggle", "completed", true}, {"toggle", "break", true},   {"toggle", "", true},
      {"start", "running", true},    {"start", "idle", true},     {"pause", "running", false},
      {"resume", "paused", false},   {"complete", "idle", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string{c.command} + " while " + c.status);
    EXPECT_EQ(opens_composer(c.command, c.status), c.opens);
  }
}

TEST(RemoteCommand, OnlyTheFiveSessionCommandsAreKnown) {
  for (const char* name : {"start", "pause", "resume", "complete", "toggle"}) {
    EXPECT_TRUE(is_remote_command(name)) << name;
  }
  // Matching is exact, with no trimming or case folding: the capital in "Pause" or the trailing
  // space in "pause " is enough for refusal.
  for (const char* name : {"", "bogus", "Pause", "pause ", "quit", "restart_to_update", "tray:command"}) {
    EXPECT_FALSE(is_remote_command(name)) << name;
  }
}

}  // namespace
}  // namespace ombrel
