#include "app/launch_options.hpp"

namespace ombrel {

Result<LaunchOptions> parse_launch_options(const std::vector<std::string>& arguments) {
  LaunchOptions options;
  for (const auto& argument : arguments) {
    if (argument == "--automation") {
      options.automation = true;
    } else if (argument == "--floor") {
      options.floor_page = true;
    } else if (argument == "--report-ready") {
      options.report_ready = true;
    } else {
      return Error{ErrorKind::invalid_argument, "unknown option: " + argument};
    }
  }
  return options;
}

}  // namespace ombrel
