// The interface and the host name the commands in two languages; this keeps the two lists the same.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "commands/program_commands.hpp"
#include "fake_ports.hpp"

namespace ombrel {
namespace {

// The quoted names in the interface's `commands = { key: 'name', ... }` object.
std::set<std::string> interface_command_names() {
  std::ifstream file(OMBREL_UI_WIRE_NAMES);
  std::stringstream text;
  text << file.rdbuf();
  const std::string source = text.str();
  std::smatch block;
  if (!std::regex_search(source, block, std::regex(R"(export const commands = \{([^}]*)\})"))) return {};
  std::set<std::string> names;
  const std::string body = block[1];
  const std::regex entry(R"(\w+\s*:\s*'([^']+)')");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), entry); it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

TEST(WireNames, TheInterfaceAndTheHostListTheSameCommands) {
  const std::set<std::string> sent = interface_command_names();
  ASSERT_GT(sent.size(), 1u) << "no command names found in " << OMBREL_UI_WIRE_NAMES;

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

}  // namespace
}  // namespace ombrel
