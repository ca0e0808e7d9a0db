#pragma once
// The process commands' port: ending the main loop, and restarting the running executable in place.

#include <filesystem>
#include <optional>

#include "commands/process_commands.hpp"
#include "shell/runtime/shell_application.hpp"

namespace ombrel::shell {

// Keeps the command line so a restart runs the program as it was started. First thing in main().
void remember_command_line(int argc, char** argv);

// The executable this process was started from, as installed on disk; nullopt when it cannot be told.
std::optional<std::filesystem::path> installed_executable();

// Replaces this process with the installed executable, started as this one was. Returns only if that fails.
void restart_process();

class ProcessService final : public ProcessPort {
 public:
  explicit ProcessService(ShellApplication& app) : app_(app) {}
  void exit(int code) override;
  // Ends the main loop like a quit, so queued writes finish first; main() then calls restart_process().
  void restart() override;
  bool restart_requested() const { return restart_requested_; }

 private:
  ShellApplication& app_;
  bool restart_requested_ = false;
};

}  // namespace ombrel::shell
