#pragma once
// The session commands another process may send to the running instance (`ombrel --command NAME`); each
// reaches the page as the "tray:command" the status item sends, "toggle" among them.

#include <string_view>

namespace ombrel {

inline constexpr std::string_view kRemoteCommands[] = {"start", "pause", "resume", "complete", "toggle"};
inline constexpr std::string_view kRemoteCommandList = "start, pause, resume, complete or toggle";

bool is_remote_command(std::string_view name);

// Whether `command` opens the composer, which the user is about to type into: the notch then takes the
// keyboard, as a click on it would. "toggle" is carried out by the page, in order with everything else that
// moves its timer; it opens the composer only when no session runs or is paused, which is all the host's
// copy of the status is asked here.
constexpr bool opens_composer(std::string_view command, std::string_view status) {
  if (command == "toggle") return status != "running" && status != "paused";
  return command == "start";
}

// A second launch hands over to the running instance: the notch opens, as for the status item's "start".
inline constexpr std::string_view kHandoverCommand = "start";

}  // namespace ombrel
