/*
 * Turns the command line into a LaunchOptions, or into an error at the first argument it cannot
 * accept, so a caller never receives half-read options. A session command's name is checked
 * against the remote command table before it is stored. The environment is read in a separate
 * step, into an options object that already exists.
 */
#include "app/launch_options.hpp"

#include <string_view>

#include "app/remote_command.hpp"

namespace ombrel {

namespace {

Result<std::string> remote_command(const std::string& name) {
  if (is_remote_command(name)) return name;
  return Error{ErrorKind::invalid_argument,
               "unknown command: " + name + " (expected " + std::string{kRemoteCommandList} + ")"};
}

}  // namespace

Result<LaunchOptions> parse_launch_options(const std::vector<std::string>& arguments) {
  LaunchOptions options;
  // Judged only after the loop, so "--floor --command start" and "--command start --floor" are
  // refused alike.
  bool other_option = false;
  constexpr std::string_view command_prefix = "--command=";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--automation") {
      options.automation = other_option = true;
    } else if (argument == "--floor") {
      options.floor_page = other_option = true;
    } else if (argument == "--report-ready") {
      options.report_ready = other_option = true;
    } else if (argument == "--command" || argument.starts_with(command_prefix)) {
      std::string name;
      if (argument != "--command") {
        // "--command=pause" leaves "pause"; "--command=" leaves an empty name, which the check
        // below refuses.
        name = argument.substr(command_prefix.size());
      } else if (i + 1 < arguments.size()) {
        // Takes the next argument whatever it looks like: "--command --floor" is refused as the
        // unknown command "--floor".
        name = arguments[++i];
      } else {
        return Error{ErrorKind::invalid_argument,
                     "--command needs a name: " + std::string{kRemoteCommandList}};
      }
      auto checked = remote_command(name);
      if (!checked) return checked.error();
      // A second command would silently win over the first.
      if (options.command) return Error{ErrorKind::invalid_argument, "--command takes exactly one command"};
      options.command = std::move(*checked);
    } else {
      return Error{ErrorKind::invalid_argument, "unknown option: " + argument};
    }
  }
  // The command goes to the running instance, which none of the other options would reach.
  if (options.command && other_option) {
    return Error{ErrorKind::invalid_argument, "--command takes no other option"};
  }
  return options;
}

void read_launch_environment(LaunchOptions& options, const EnvLookup& env) {
  // An unset variable or any other value sets the option to false.
  options.blind_hover_poll = env("OMBREL_HOVER_POLL") == std::optional<std::string>{"blind"};
}

}  // namespace ombrel
