#pragma once
// The status item "main-tray": a StatusNotifierItem (AppIndicator) whose menu is exported over dbusmenu.

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/result.hpp"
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

  AppIndicator* indicator_ = nullptr;
  GtkWidget* menu_ = nullptr;
  std::string icon_dir_;
  std::string icon_file_;
  EntryHandler on_entry_;
};

}  // namespace ombrel::shell
