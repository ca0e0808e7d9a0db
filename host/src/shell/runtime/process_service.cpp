#include "shell/runtime/process_service.hpp"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "shell/runtime/web_process_bus.hpp"

namespace ombrel::shell {
namespace {

std::vector<std::string>& saved_arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

void remember_command_line(int argc, char** argv) { saved_arguments().assign(argv, argv + argc); }

void ProcessService::exit(int code) { app_.exit(code); }

void ProcessService::restart() {
  restart_requested_ = true;
  app_.exit(0);
}

std::optional<std::filesystem::path> installed_executable() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) return std::nullopt;
  path[length] = '\0';
  // Once an update has replaced the file, the kernel names the one this process runs as deleted.
  std::string executable(path);
  constexpr std::string_view kReplaced = " (deleted)";
  if (executable.ends_with(kReplaced)) executable.resize(executable.size() - kReplaced.size());
  return std::filesystem::path(executable);
}

void restart_process() {
  std::vector<char*> argv;
  for (auto& argument : saved_arguments()) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  // The installed file, even if an update replaced it since this process started.
  const auto executable = installed_executable();
  if (!executable) return;
  give_back_session_bus();
  ::execv(executable->c_str(), argv.data());
}

}  // namespace ombrel::shell
