#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "notch/notch_geometry.hpp"

namespace ombrel {

struct ExportOutcome {
  bool ok;
  std::string text;  // ok: the full path written; otherwise the error text the page sees
};

// The platform behind the command handlers; implemented by the shell.
class CommandHost {
 public:
  virtual ~CommandHost() = default;
  virtual NotchGeometry get_geometry(std::string_view window_label) = 0;
  virtual void release_focus(std::string_view window_label) = 0;
  // After the page set the hover zone, which is also the shape's size.
  virtual void zone_set(std::uint32_t width, std::uint32_t height) = 0;
  virtual void set_tray_title(const std::string& text) = 0;
  virtual void open_secondary(const std::string& kind) = 0;  // only called for "settings" and "statistics"
  virtual ExportOutcome export_data(const std::string& filename, const std::string& json) = 0;
  virtual std::string frontmost_app() = 0;
  virtual std::string hide_frontmost_app() = 0;
  virtual void restart_to_update() = 0;
};

}  // namespace ombrel
