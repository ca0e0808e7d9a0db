#pragma once

#include <string>
#include <string_view>

namespace ombrel {

inline constexpr std::string_view product_name = "Ombrel";
// Also the running version the update checks compare against.
inline constexpr std::string_view app_version = "2.3.0";
// Names the per-user configuration folder.
inline constexpr std::string_view app_identifier = "com.ombrel.app";

// The updater's settings, fixed when the library is built; both empty in a build without an updater.
std::string_view update_endpoint();    // https://…/latest.json
std::string_view update_public_key();  // base64 of a minisign public key file
// This build's key under the release manifest's "platforms", e.g. "linux-x86_64".
std::string_view update_target();

struct WindowConfig {
  std::string_view label;
  std::string_view page;
  std::string_view title;
  int width;  // inner size, logical points
  int height;
  bool decorations;
  bool transparent;
  bool resizable;
  bool skip_taskbar;
  bool focused;
};

// The only window that exists at start; it has no position of its own, start-up places it.
constexpr WindowConfig main_window_config() {
  return WindowConfig{
      .label = "main",
      .page = "index.html",
      .title = "Ombrel",
      .width = 520,
      .height = 580,
      .decorations = false,
      .transparent = true,
      .resizable = false,
      .skip_taskbar = true,
      .focused = true,
  };
}

}  // namespace ombrel
