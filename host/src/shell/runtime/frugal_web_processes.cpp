/*
 * Both functions set environment variables, so a child process already running misses the change.
 */
#include "shell/runtime/frugal_web_processes.hpp"

#include <glib.h>

namespace ombrel::shell {

void prefer_cpu_raster() { g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE); }

void skip_top_script_tier() { g_setenv("JSC_useFTLJIT", "false", FALSE); }

}  // namespace ombrel::shell
