#pragma once
// Every event the host sends the pages, in one table. The interface lists the same names
// (ui/engine/wireNames.ts, `events`); a host test fails when the two lists differ.

#include <array>
#include <string_view>

namespace ombrel::wire_events {

inline constexpr std::string_view notch_hover = "notch:hover";      // payload: whether the pointer is inside
inline constexpr std::string_view wings_horizon = "wings:horizon";  // the host's wings need the next minute
inline constexpr std::string_view power_suspend = "power:suspend";  // the machine is about to sleep
inline constexpr std::string_view power_resume = "power:resume";    // it woke, or its sleep was called off
inline constexpr std::string_view tray_command = "tray:command";    // payload: the status item's entry id
inline constexpr std::string_view push_show = "push:show";          // payload: a notice for the notch
inline constexpr std::string_view window_blur = "shell:blur";       // the window lost the keyboard
inline constexpr std::string_view app_restarting = "app:restarting";  // the program restarts into an update
inline constexpr std::string_view frontmost_changed = "frontmost:changed";  // another window became active
inline constexpr std::string_view clock_set = "clock:set";  // the wall clock was set forward or back
// payload: {listening, screenReader}, whenever an assistive technology starts or stops listening
inline constexpr std::string_view assistive_changed = "assistive:changed";

inline constexpr std::array all = {notch_hover,       wings_horizon, power_suspend,    power_resume,
                                   tray_command,      push_show,     window_blur,      app_restarting,
                                   frontmost_changed, clock_set,     assistive_changed};

}  // namespace ombrel::wire_events
