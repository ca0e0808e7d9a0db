#include "shell/tray/status_item.hpp"

#include <glib/gstdio.h>

#include <utility>

#include "platform/glib_handles.hpp"
#include "tray/tray_icon.hpp"

namespace ombrel::shell {

namespace {

// "-symbolic" lets panels that recolour symbolic icons draw the figure in their own text colour.
constexpr char kIconName[] = "ombrel-tray-symbolic";
constexpr char kEntryKey[] = "ombrel-entry";

}  // namespace

StatusItem::~StatusItem() {
  if (menu_ != nullptr) gtk_widget_destroy(menu_);
  if (indicator_ != nullptr) g_object_unref(indicator_);
  if (!icon_file_.empty()) g_unlink(icon_file_.c_str());
  if (!icon_dir_.empty()) g_rmdir(icon_dir_.c_str());
}

Result<void> StatusItem::create() {
  // The StatusNotifierItem protocol hands the panel an icon name and a folder to look in, not pixels.
  platform::ErrorSlot error;
  platform::GCharPtr dir(g_dir_make_tmp("ombrel-tray-XXXXXX", error.out()));
  if (!dir) return Error{ErrorKind::platform, "status item: no folder for its icon"};
  icon_dir_ = dir.get();
  icon_file_ = icon_dir_ + "/" + kIconName + ".svg";
  const std::string svg = tray_icon_svg(tray_icon());
  if (!g_file_set_contents(icon_file_.c_str(), svg.data(), static_cast<gssize>(svg.size()), error.out())) {
    return Error{ErrorKind::platform, "status item: its icon could not be written"};
  }

  indicator_ = app_indicator_new_with_path(std::string{kTrayIdentifier}.c_str(), kIconName,
                                           APP_INDICATOR_CATEGORY_APPLICATION_STATUS, icon_dir_.c_str());
  if (indicator_ == nullptr) return Error{ErrorKind::platform, "status item"};
  // Panels show the item's title as its tooltip; ayatana has no separate tooltip.
  app_indicator_set_title(indicator_, std::string{kTrayTooltip}.c_str());
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  return {};
}

void StatusItem::attach_menu(const TrayMenu& menu) {
  if (indicator_ == nullptr) return;
  // A GtkMenu is owned by its own popup toplevel, so the old one is destroyed, not unreferenced.
  GtkWidget* built = gtk_menu_new();
  for (const TrayMenuItem& entry : menu) {
    GtkWidget* item =
        entry.separator() ? gtk_separator_menu_item_new() : gtk_menu_item_new_with_label(entry.title.c_str());
    if (!entry.separator()) {
      g_object_set_data_full(G_OBJECT(item), kEntryKey, g_strdup(entry.id.c_str()), g_free);
      g_signal_connect(item, "activate", G_CALLBACK(on_activate), this);
    }
    gtk_widget_show(item);
    gtk_menu_shell_append(GTK_MENU_SHELL(built), item);
  }
  app_indicator_set_menu(indicator_, GTK_MENU(built));
  GtkWidget* previous = std::exchange(menu_, built);
  if (previous != nullptr) gtk_widget_destroy(previous);
}

void StatusItem::set_title(std::string_view text) {
  if (indicator_ == nullptr) return;
  const std::string label{text};
  // The empty label is how an indicator shows no text beside its icon.
  app_indicator_set_label(indicator_, label.c_str(), label.c_str());
}

void StatusItem::on_activate(GtkWidget* item, gpointer self) {
  auto* status_item = static_cast<StatusItem*>(self);
  const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kEntryKey));
  if (id != nullptr && status_item->on_entry_) status_item->on_entry_(id);
}

}  // namespace ombrel::shell
