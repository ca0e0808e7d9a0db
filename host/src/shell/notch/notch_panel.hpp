#pragma once
// The main window as the notch panel: its window attributes, the main screen's geometry and handing the
// keyboard back. Everything here runs on the main thread.

#include <optional>
#include <thread>

#include "notch/notch_geometry.hpp"
#include "platform/focus_handback.hpp"
#include "shell/runtime/web_window.hpp"

namespace ombrel::shell {

// The main display in the page's points, and how many physical pixels make a point.
struct MainScreen {
  ScreenRect bounds;
  double scale = 1;
};
// nullopt: GDK knows no monitor.
std::optional<MainScreen> main_screen();

class NotchPanel {
 public:
  NotchPanel();  // on the main thread, after the shell is built

  // Once, before the window is first shown.
  void setup_notch_panel(WebWindow& window);
  // Keeps the panel above other windows and on every workspace; cheap when nothing was lost.
  void apply_overlay_behaviors(WebWindow& window);
  // The defaults off the main thread or without a monitor. `notch_top`: where the notch window's top edge
  // is, once it shows.
  NotchGeometry measure_geometry(std::optional<double> notch_top) const;
  // Hands the keyboard back only while `caller` holds it: once the user has gone elsewhere, that choice
  // stands.
  void release_focus(const WebWindow* caller);
  // Gives the panel the keyboard when the program opens its composer for the user from elsewhere (the status
  // item, a command from another process), as a click on it would.
  void take_focus(WebWindow& window);

 private:
  std::thread::id main_thread_;
  platform::FocusHandback focus_;
};

}  // namespace ombrel::shell
