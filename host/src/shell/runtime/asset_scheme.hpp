#pragma once
// Serves the embedded interface over the application's own URI scheme.

#include <webkit2/webkit2.h>

namespace ombrel::shell {

inline constexpr const char* kScheme = "ombrel";
inline constexpr const char* kOrigin = "ombrel://app";

// Registers the scheme on `context`. With `serve_floor`, "/floor.html" serves a bare page
// (the benchmark's floor) in addition to the embedded files.
void register_asset_scheme(WebKitWebContext* context, bool serve_floor);

}  // namespace ombrel::shell
