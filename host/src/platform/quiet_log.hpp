#pragma once
// GTK's own complaints about a window another X client destroyed: nothing is wrong for the program, which
// forgets the window and opens a new one on request, so they are not printed.

namespace ombrel::platform {

// Passes every log message on as GLib would print it, but GDK's "GdkWindow … unexpectedly destroyed" (printed
// as it reads that another client destroyed one of its windows) and what a QuietToolkitLog holds back. Once,
// on the main thread, before anything could have set a log writer.
void install_toolkit_log_filter();

// While alive (on the main thread), the warnings and criticals of GTK, GDK and GObject are dropped: GTK
// tears down a toplevel whose X window is gone, and every widget that was animating asks for a frame clock
// that went with it.
class QuietToolkitLog {
 public:
  QuietToolkitLog();
  ~QuietToolkitLog();
  QuietToolkitLog(const QuietToolkitLog&) = delete;
  QuietToolkitLog& operator=(const QuietToolkitLog&) = delete;
};

}  // namespace ombrel::platform
