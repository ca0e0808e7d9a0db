#pragma once
// Naming the application behind a window, the way a desktop's task switcher does.

#include <string>
#include <vector>

namespace ombrel {

// A window's WM_CLASS: the instance and the class name.
struct WindowClass {
  std::string instance;
  std::string class_name;
};

// What an installed desktop entry says about itself.
struct DesktopEntry {
  std::string id;                // "org.gnome.TextEditor.desktop"
  std::string name;              // its Name, already localized
  std::string startup_wm_class;  // its StartupWMClass, empty when it has none
};

// The Name of the entry that claims the window (StartupWMClass equal to the class, then to the instance;
// then an entry whose id without ".desktop" equals the class or the instance, ignoring case); otherwise
// the class name, else the instance. Empty when the window names nothing.
std::string application_name(const WindowClass& window, const std::vector<DesktopEntry>& entries);

// Whether two windows belong to one application: the same class name, or the same instance where
// neither has a class. A window without either belongs to nothing.
bool same_application(const WindowClass& a, const WindowClass& b);

// What the desktop tells about the application in front.
struct FrontSources {
  bool wayland_session = false;  // a Wayland compositor runs the session (Xwayland serves our X side)
  bool toplevel_list = false;    // its wlr foreign-toplevel list is bound: native windows are named too
  bool x_active_window = false;  // the X window manager lists _NET_ACTIVE_WINDOW in _NET_SUPPORTED
};

// "all" when every application in front can be seen, "x11-only" when only X clients can (Xwayland's
// _NET_ACTIVE_WINDOW never names a native Wayland window), "none" when nothing tells.
std::string front_visibility(const FrontSources& sources);

}  // namespace ombrel
