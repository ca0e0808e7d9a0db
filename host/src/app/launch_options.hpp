#pragma once
// The command line of the executable.

#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace ombrel {

struct LaunchOptions {
  bool automation = false;    // --automation: allow WebKitWebDriver to drive the windows
  bool floor_page = false;    // --floor: a bare page instead of the interface (benchmark floor)
  bool report_ready = false;  // --report-ready: print "ready" once the first page is ready
  // --command NAME: send a session command to the running instance instead of starting one.
  std::optional<std::string> command;
};

Result<LaunchOptions> parse_launch_options(const std::vector<std::string>& arguments);

inline constexpr const char* kLaunchUsage =
    "usage: ombrel [--automation] [--floor] [--report-ready]\n"
    "       ombrel --command start|pause|resume|complete|toggle";

}  // namespace ombrel
