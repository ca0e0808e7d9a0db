#pragma once
// The platform side of the program's commands.

#include "commands/command_host.hpp"
#include "shell/notch_panel.hpp"
#include "shell/painted_area.hpp"
#include "shell/shell_application.hpp"

namespace ombrel::shell {

class ShellCommandHost final : public CommandHost {
 public:
  ShellCommandHost(ShellApplication& app, NotchPanel& panel) : app_(app), panel_(panel) {}

  // The main window's painted area follows the zone from then on; it must outlive this host.
  void follow_zone_with(PaintedArea& painted) { painted_ = &painted; }

  NotchGeometry get_geometry(std::string_view window_label) override;
  void release_focus(std::string_view window_label) override;
  void zone_set(std::uint32_t width, std::uint32_t height) override;
  void set_tray_title(const std::string& text) override;
  void open_secondary(const std::string& kind) override;
  ExportOutcome export_data(const std::string& filename, const std::string& json) override;
  std::string frontmost_app() override;
  std::string hide_frontmost_app() override;
  void restart_to_update() override;

 private:
  ShellApplication& app_;
  NotchPanel& panel_;
  PaintedArea* painted_ = nullptr;
};

}  // namespace ombrel::shell
