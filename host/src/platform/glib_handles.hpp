#pragma once
// Owning handles for GLib/GObject values, so every early return releases what it took.

#include <glib-object.h>

#include <memory>
#include <utility>

namespace ombrel::platform {

struct GObjectUnref {
  void operator()(gpointer object) const noexcept {
    if (object != nullptr) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
  void operator()(gpointer memory) const noexcept { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GErrorFree {
  void operator()(GError* error) const noexcept {
    if (error != nullptr) g_error_free(error);
  }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GBytesUnref {
  void operator()(GBytes* bytes) const noexcept {
    if (bytes != nullptr) g_bytes_unref(bytes);
  }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

// Collects a GError out-parameter into an owning handle.
class ErrorSlot {
 public:
  GError** out() noexcept { return &raw_; }
  GErrorPtr take() noexcept { return GErrorPtr(std::exchange(raw_, nullptr)); }
  ~ErrorSlot() {
    if (raw_ != nullptr) g_error_free(raw_);
  }

 private:
  GError* raw_ = nullptr;
};

}  // namespace ombrel::platform
