#pragma once
// Remembers which other window was active before one of ours, so the keyboard can be handed back to it.

#include <gdk/gdk.h>
#include <X11/Xlib.h>

namespace ombrel::shell {

class FocusHandback {
 public:
  FocusHandback();  // on the main thread, once GDK is open
  ~FocusHandback();
  FocusHandback(const FocusHandback&) = delete;
  FocusHandback& operator=(const FocusHandback&) = delete;

  // Asks the window manager to activate the last window that was active and not ours; our windows stay
  // where they are. Without such a window nothing happens.
  void release();

 private:
  static GdkFilterReturn on_root_event(GdkXEvent* xevent, GdkEvent* event, gpointer self);
  void note_active_window();

  GdkDisplay* display_ = nullptr;  // null unless GDK runs on X11
  GdkWindow* root_ = nullptr;
  Window previous_ = None;
};

}  // namespace ombrel::shell
