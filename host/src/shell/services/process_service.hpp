#pragma once
// The process commands' port: ending the main loop, and restarting the running executable in place.

#include "commands/process_commands.hpp"
#include "shell/runtime/shell_application.hpp"

namespace ombrel::shell {

// Keeps the command line so a restart runs the program as it was started. First thing in main().
void remember_command_line(int argc, char** argv);

class ProcessService final : public ProcessPort {
 public:
  explicit ProcessService(ShellApplication& app) : app_(app) {}
  void exit(int code) override;
  void restart() override;

 private:
  ShellApplication& app_;
};

}  // namespace ombrel::shell
