#include "shell/runtime/secondary_windows.hpp"

#include "shell/runtime/page_zoom.hpp"

namespace ombrel::shell {

void SecondaryWindows::open_secondary(const SecondaryWindowConfig& config) {
  WebWindow* window = app_.find_window(config.label);
  if (window == nullptr) {
    WindowSpec spec;
    spec.title = config.title;
    spec.width = to_gdk_pixels(config.width);
    spec.height = to_gdk_pixels(config.height);
    spec.resizable = false;
    spec.minimizable = false;
    spec.maximizable = false;
    spec.centered = true;
    spec.client_frame = true;
    window = &app_.create_window(config.label, config.page, spec);
    window->load();
  }
  window->show();
  // The program has no other presence in front: without this the window would open behind the active one.
  window->present();
}

void SecondaryWindows::start_window_drag(std::string_view label) {
  if (WebWindow* window = app_.find_window(label)) window->begin_move();
}

}  // namespace ombrel::shell
