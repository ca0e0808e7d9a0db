#pragma once
// Process control: restarting the running executable in place.

namespace ombrel::shell {

// Keeps the command line so a restart runs the program as it was started.
void remember_command_line(int argc, char** argv);
// Replaces this process with a fresh run of the installed executable. Returns only if that fails.
void restart_process();

}  // namespace ombrel::shell
