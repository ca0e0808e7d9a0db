#pragma once
// The web processes inherit the host's environment. WebKit puts a media player (MPRIS) on the session bus for
// any page that plays sound, and for Web Audio one with no title and always "stopped": desktops then show an
// "Unknown title" player beside the user's own whenever a loop or a chime plays. Ombrel's sound belongs to
// its session (pausing the session pauses it), so it shows no player: its web processes are given no
// session bus, which is all that WebKit publishes the player on.

namespace ombrel::shell {

// After GTK's set-up and before the first web context. The host keeps the bus it has.
void keep_web_processes_off_session_bus();

// Before replacing this process with another program, which must find the session bus again.
void give_back_session_bus();

}  // namespace ombrel::shell
