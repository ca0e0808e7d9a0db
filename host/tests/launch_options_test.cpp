#include "app/launch_options.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {
namespace {

TEST(LaunchOptions, KnownFlagsInAnyOrderAndNothingElse) {
  const struct {
    std::vector<std::string> arguments;
    const char* expected;  // "automation floor ready" flags that ended up set, or the error text
  } cases[] = {
      {{}, ""},
      {{"--automation"}, "automation"},
      {{"--report-ready", "--floor"}, "floor ready"},
      {{"--floor", "--automation", "--report-ready", "--floor"}, "automation floor ready"},
      {{"--native-wings", "--report-ready"}, "unknown option: --native-wings"},
      {{"--automation", "--verbose"}, "unknown option: --verbose"},
      {{"-automation"}, "unknown option: -automation"},
      {{"--Floor"}, "unknown option: --Floor"},
      {{""}, "unknown option: "},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.arguments) joined += a + " ";
    SCOPED_TRACE(joined);
    const auto parsed = parse_launch_options(c.arguments);
    std::string seen;
    if (parsed) {
      // The flags are listed in this fixed order, not in argument order, so "--report-ready
      // --floor" still gives "floor ready". A repeated flag shows up once, because only the final
      // booleans are read.
      const std::pair<bool, const char*> flags[] = {
          {parsed->automation, "automation"}, {parsed->floor_page, "floor"}, {parsed->report_ready, "ready"}};
      for (const auto& [set, name] : flags) {
        if (set) seen += (seen.empty() ? "" : " ") + std::string{name};
      }
    } else {
      EXPECT_EQ(parsed.error().kind, ErrorKind::invalid_argument);
      seen = parsed.error().text;
    }
    EXPECT_EQ(seen, c.expected);
  }
}

// Both spellings are accepted, "--command pause" and "--command=pause". The separate form takes
// the next argument as the name whatever it looks like, so "--command --automation" is an unknown
// command rather than a missing name. An unknown option is reported ahead of the rule against
// combining options.
TEST(LaunchOptions, CommandTakesOneKnownSessionCommand) {
  const struct {
    std::vector<std::string> arguments;
    const char* expected;  // the command to send, or the error text
  } cases[] = {
      {{"--command", "pause"}, "pause"},
      {{"--command=toggle"}, "toggle"},
      {{"--command", "start", "--command", "complete"}, "--command takes exactly one command"},
      {{"--command", "pause", "--command", "resume"}, "--command takes exactly one command"},
      {{"--command=pause", "--command", "pause"}, "--command takes exactly one command"},
      {{"--command", "pause", "--automation"}, "--command takes no other option"},
      {{"--report-ready", "--command=toggle"}, "--command takes no other option"},
      {{"--floor", "--command", "start"}, "--command takes no other option"},
      {{"--command", "pause", "--verbose"}, "unknown option: --verbose"},
      {{"--command", "bogus"}, "unknown command: bogus (expected start, pause, resume, complete or toggle)"},
      {{"--command="}, "unknown command:  (expected start, pause, resume, complete or toggle)"},
      {{"--command"}, "--command needs a name: start, pause, resume, complete or toggle"},
      {{"--command", "--automation"},
       "unknown command: --automation (expected start, pause, resume, complete or toggle)"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.arguments) joined += a + " ";
    SCOPED_TRACE(joined);
    const auto parsed = parse_launch_options(c.arguments);
    const std::string seen = parsed ? parsed->command.value_or("(none)") : parsed.error().text;
    EXPECT_EQ(seen, c.expected);
    if (!parsed) {
      EXPECT_EQ(parsed.error().kind, ErrorKind::invalid_argument);
    }
  }
  // Without the option the command stays empty, which differs from being an empty string.
  EXPECT_FALSE(parse_launch_options({"--automation"})->command.has_value());
}

TEST(LaunchOptions, OnlyBlindFromTheEnvironmentMakesTheHoverWatcherPollBlindly) {
  const struct {
    std::optional<std::string> value;
    bool blind;
  } cases[] = {{std::nullopt, false}, {"blind", true}, {"", false}, {"Blind", false}, {"blind ", false}};
  for (const auto& c : cases) {
    LaunchOptions options;
    // Starting from the opposite value means a row passes only if the function really writes the
    // field.
    options.blind_hover_poll = !c.blind;  // whatever it held is replaced
    read_launch_environment(options, [&](const char* name) {
      // Other variable names look unset, so reading the wrong one would fail the "blind" row.
      return std::string_view{name} == "OMBREL_HOVER_POLL" ? c.value : std::nullopt;
    });
    EXPECT_EQ(options.blind_hover_poll, c.blind) << c.value.value_or("(unset)");
  }
}

}  // namespace
}  // namespace ombrel
