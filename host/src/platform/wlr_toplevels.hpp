#pragma once
// The windows a wlroots compositor (sway, Hyprland, labwc, ...) lists through its foreign-toplevel
// protocol: each one's app id and which one is activated, native Wayland windows included, which
// Xwayland's _NET_ACTIVE_WINDOW never names. A Wayland connection of its own (GDK runs on X11 through
// Xwayland), read on the main loop. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct wl_display;
struct wl_proxy;

namespace ombrel::platform {

class WlrToplevels {
 public:
  // Connects to $WAYLAND_DISPLAY; `changed` runs each time another toplevel becomes the activated one.
  explicit WlrToplevels(std::function<void()> changed);
  ~WlrToplevels();
  WlrToplevels(const WlrToplevels&) = delete;
  WlrToplevels& operator=(const WlrToplevels&) = delete;

  // Whether the compositor offers the protocol (and still answers).
  bool available() const { return manager_ != nullptr; }
  // The app id of the activated toplevel; nullopt when none is activated, or it has no app id.
  std::optional<std::string> activated_app_id() const;

  struct Toplevel {
    WlrToplevels* owner = nullptr;
    wl_proxy* handle = nullptr;
    std::string app_id, pending_app_id;
    bool activated = false, pending_activated = false;
  };

 private:
  void disconnect();
  void forget_toplevels();
  void toplevel_done(Toplevel& toplevel);
  void toplevel_closed(Toplevel& toplevel);

  friend struct WlrToplevelsEvents;

  std::function<void()> changed_;
  wl_display* display_ = nullptr;
  wl_proxy* registry_ = nullptr;
  wl_proxy* manager_ = nullptr;
  unsigned source_ = 0;
  std::vector<std::unique_ptr<Toplevel>> toplevels_;
  std::optional<std::string> activated_;
};

}  // namespace ombrel::platform
