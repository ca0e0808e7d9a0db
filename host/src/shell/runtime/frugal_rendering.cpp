#include "shell/runtime/frugal_rendering.hpp"

#include <glib.h>

namespace ombrel::shell {
namespace {

constexpr const char* kGdkGl = "GDK_GL";

}  // namespace

void prefer_cpu_raster() { g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE); }

CairoDrawnWindows::CairoDrawnWindows() : set_here_(g_getenv(kGdkGl) == nullptr) {
  if (set_here_) g_setenv(kGdkGl, "disable", TRUE);
}

CairoDrawnWindows::~CairoDrawnWindows() {
  if (set_here_) g_unsetenv(kGdkGl);
}

}  // namespace ombrel::shell
