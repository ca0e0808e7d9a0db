#pragma once

#include <string>
#include <string_view>

namespace ombrel {

inline constexpr std::string_view product_name = "Ombrel";
// Also the running version the update checks compare against.
inline constexpr std::string_view app_version = "2.3.0";
// Names the per-user configuration folder.
inline constexpr std::string_view app_identifier = "com.ombrel.app";

inline constexpr std::string_view update_endpoint_path = "/latest.json";
// The host is a deployment setting: define OMBREL_UPDATE_HOST when building the core library.
std::string_view update_host();
// "https://" + update_host() + update_endpoint_path.
std::string update_endpoint();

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
