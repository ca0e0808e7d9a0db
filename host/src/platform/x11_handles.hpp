#pragma once
// Owning handles for Xlib values.

#include <X11/Xlib.h>

#include <memory>

namespace ombrel::platform {

struct XDisplayClose {
  void operator()(Display* display) const noexcept {
    if (display != nullptr) XCloseDisplay(display);
  }
};
using XDisplayPtr = std::unique_ptr<Display, XDisplayClose>;

// Memory Xlib hands out (property data and the like).
struct XFreeDeleter {
  void operator()(void* data) const noexcept {
    if (data != nullptr) XFree(data);
  }
};
template <typename T>
using XMemoryPtr = std::unique_ptr<T, XFreeDeleter>;

}  // namespace ombrel::platform
