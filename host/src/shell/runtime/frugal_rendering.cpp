/*
 * Works through the process environment, which child processes copy when they start.
 */
#include "shell/runtime/frugal_rendering.hpp"

#include <glib.h>

namespace ombrel::shell {

void prefer_cpu_raster() { g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE); }

}  // namespace ombrel::shell
