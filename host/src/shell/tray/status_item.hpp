#pragma once
// The status item "main-tray": a StatusNotifierItem (AppIndicator) whose menu is exported over dbusmenu.

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/result.hpp"
#include "shell/tray/panel_theme_watch.hpp"
#include "shell/tray/watcher_registration.hpp"
#include "tray/tray_menu.hpp"

namespace ombrel::shell {

class StatusItem final : public TrayMenuPort {
 public:
  // Called on the main thread with the chosen entry's identifier.
  using EntryHandler = std::function<void(const std::string& id)>;

  StatusItem() = default;
  ~StatusItem() override;
  StatusItem(const StatusItem&) = delete;
  StatusItem& operator=(const StatusItem&) = delete;

  void on_entry(EntryHandler handler) { on_entry_ = std::move(handler); }

  // Writes the icon where the panel can read it and registers the item; no menu yet.
  Result<void> create();

  void attach_menu(const TrayMenu& menu) override;
  void set_title(std::string_view text) override;

 private:
  static void on_activate(GtkWidget* item, gpointer self);
  // Announces the same figure under its other name, so the panel loads it in its present colours.
  void reload_icon();

  AppIndicator* indicator_ = nullptr;
  std::unique_ptr<WatcherRegistration> registration_;
  GtkWidget* menu_ = nullptr;  // our reference; the indicator holds one of its own
  std::unique_ptr<PanelThemeWatch> panel_theme_;
  std::string icon_dir_;
  std::size_t icon_index_ = 0;  // which of the figure's two names the item shows
  EntryHandler on_entry_;
};

}  // namespace ombrel::shell
