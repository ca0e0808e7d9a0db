#pragma once
// The command line of the executable.

#include <optional>
#include <string>
#include <vector>

#include "core/config_paths.hpp"
#include "core/result.hpp"

namespace ombrel {

struct LaunchOptions {
  bool automation = false;    // --automation: allow WebKitWebDriver to drive the windows
  bool floor_page = false;    // --floor: a bare page instead of the interface (benchmark floor)
  bool report_ready = false;  // --report-ready: print "ready" once the first page is ready
  // --command NAME: send a session command to the running instance instead of starting one.
  std::optional<std::string> command;
  // OMBREL_HOVER_POLL=blind in the environment: the hover watcher samples every period whatever the pointer
  // does (a benchmark's baseline for the event-driven default).
  bool blind_hover_poll = false;
};

// The command line; the environment's options are read by `read_launch_environment`.
Result<LaunchOptions> parse_launch_options(const std::vector<std::string>& arguments);
void read_launch_environment(LaunchOptions& options, const EnvLookup& env);

inline constexpr const char* kLaunchUsage =
    "usage: ombrel [--automation] [--floor] [--report-ready]\n"
    "       ombrel --command start|pause|resume|complete|toggle";

}  // namespace ombrel
