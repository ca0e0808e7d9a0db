// The interface and the host name the commands and events in two languages; this keeps each pair of lists
// the same.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "commands/program_commands.hpp"
#include "core/wire_events.hpp"
#include "fake_ports.hpp"

namespace ombrel {
namespace {

// The quoted names in the interface's `export const <table> = { key: 'name', ... }` object.
std::set<std::string> interface_names(const std::string& table) {
  // A file that cannot be opened leaves the text empty, so no table is found and the result is an
  // empty set, which the callers' size checks turn into a failure.
  std::ifstream file(OMBREL_UI_WIRE_NAMES);
  std::stringstream text;
  text << file.rdbuf();
  // The match results point into this string, so it must be a named variable that outlives their
  // use.
  const std::string source = text.str();
  std::smatch block;
  // The table's text ends at the first closing brace, so a nested object would cut the list short.
  if (!std::regex_search(source, block, std::regex("export const " + table + R"( = \{([^}]*)\})"))) return {};
  std::set<std::string> names;
  const std::string body = block[1];
  // Captures the quoted name, not the key, and accepts single quotes only. The iterators keep a
  // pointer to this regex, so it must live as long as the loop.
  const std::regex entry(R"(\w+\s*:\s*'([^']+)')");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), entry); it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

TEST(WireNames, TheInterfaceAndTheHostListTheSameCommands) {
  const std::set<std::string> sent = interface_names("commands");
  ASSERT_GT(sent.size(), 1u) << "no command names found in " << OMBREL_UI_WIRE_NAMES;

  // The ports, zone and tray are declared before the registry and so outlive it. The test only
  // reads the names and runs no command.
  FakePorts ports;
  Zone zone;
  SharedTrayState tray;
  const CommandRegistry registry = program_commands(ports_of(ports, &ports), ProgramState{zone, tray});
  std::set<std::string> answered;
  for (const auto& entry : registry.list()) {
    // Not the end-to-end tests' own commands.
    if (entry.audience == CommandAudience::page) {
      answered.insert(std::string{entry.name});
    }
  }

  for (const auto& name : sent) {
    EXPECT_TRUE(answered.count(name)) << "the interface sends " << name << ", no host command answers it";
  }
  for (const auto& name : answered) {
    EXPECT_TRUE(sent.count(name)) << "the host answers " << name << ", the interface does not list it";
  }
}

TEST(WireNames, TheInterfaceAndTheHostListTheSameEvents) {
  const std::set<std::string> listed = interface_names("events");
  ASSERT_GT(listed.size(), 1u) << "no event names found in " << OMBREL_UI_WIRE_NAMES;
  const std::set<std::string> sent(wire_events::all.begin(), wire_events::all.end());
  // The set drops duplicates, so a size below that of the source list means a repeated name.
  EXPECT_EQ(sent.size(), wire_events::all.size()) << "an event is listed twice";
  for (const auto& name : sent) {
    EXPECT_TRUE(listed.count(name)) << "the host sends " << name << ", the interface does not list it";
  }
  for (const auto& name : listed) {
    EXPECT_TRUE(sent.count(name)) << "the interface lists " << name << ", the host never sends it";
  }
}

}  // namespace
}  // namespace ombrel
