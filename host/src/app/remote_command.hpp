#pragma once
// The session commands another process may send to the running instance (`ombrel --command NAME`), and what
// each becomes for the page: the same "tray:command" the status item sends.

#include <string_view>

namespace ombrel {

inline constexpr std::string_view kRemoteCommands[] = {"start", "pause", "resume", "complete", "toggle"};
inline constexpr std::string_view kRemoteCommandList = "start, pause, resume, complete or toggle";

bool is_remote_command(std::string_view name);

// The "tray:command" payload for `command`, given the timer status the page last reported. "toggle" pauses a
// running session, resumes a paused one and otherwise opens the composer ("start" only ever opens it).
std::string_view tray_command_for(std::string_view command, std::string_view status);

// Whether a "tray:command" opens the composer, which the user is about to type into: the notch then takes
// the keyboard, as a click on it would.
constexpr bool opens_composer(std::string_view tray_command) { return tray_command == "start"; }

// A second launch hands over to the running instance: the notch opens, as for the status item's "start".
inline constexpr std::string_view kHandoverCommand = "start";

}  // namespace ombrel
