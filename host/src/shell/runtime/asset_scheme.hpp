#pragma once
// Serves the embedded interface over the application's own URI scheme.

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "platform/glib_handles.hpp"

namespace ombrel::shell {

inline constexpr const char* kScheme = "ombrel";
inline constexpr const char* kOrigin = "ombrel://app";

// Registers the scheme on `context`. With `serve_floor`, "/floor.html" serves a bare page
// (the benchmark's floor) in addition to the embedded files.
void register_asset_scheme(WebKitWebContext* context, bool serve_floor);

// The first embedded file in `folder` (e.g. "/assets") whose name starts with `prefix` (the build
// adds a hash to names); null bytes when there is none.
struct EmbeddedAsset {
  std::string name;
  platform::GBytesPtr bytes;
};
EmbeddedAsset find_embedded_asset(std::string_view folder, std::string_view prefix);

}  // namespace ombrel::shell
