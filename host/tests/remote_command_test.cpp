/*
 * Feeds remote command names through two free functions and compares the answers with fixed
 * tables. One test pairs a name with the timer status to see which command is sent on; the other
 * checks which spellings are accepted at all.
 */
#include "app/remote_command.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ombrel {
namespace {

TEST(RemoteCommand, BecomesTheStatusItemsCommandAndToggleFollowsTheStatus) {
  // Of these names toggle alone depends on the status: running gives pause, paused gives resume,
  // everything else, the empty status included, gives start.
  const struct {
    const char* command;
    const char* status;  // the timer status the page last reported
    const char* sent;
  } cases[] = {
      {"toggle", "running", "pause"},     {"toggle", "paused", "resume"},  {"toggle", "idle", "start"},
      {"toggle", "completed", "start"},   {"toggle", "break", "start"},    {"toggle", "", "start"},
      {"pause", "idle", "pause"},         {"resume", "running", "resume"}, {"start", "running", "start"},
      {"complete", "paused", "complete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string{c.command} + " while " + c.status);
    EXPECT_EQ(tray_command_for(c.command, c.status), c.sent);
  }
}

TEST(RemoteCommand, OnlyTheFiveSessionCommandsAreKnown) {
  for (const char* name : {"start", "pause", "resume", "complete", "toggle"}) {
    EXPECT_TRUE(is_remote_command(name)) << name;
  }
  for (const char* name : {"", "bogus", "Pause", "pause ", "quit", "restart_to_update", "tray:command"}) {
    EXPECT_FALSE(is_remote_command(name)) << name;
  }
}

}  // namespace
}  // namespace ombrel
