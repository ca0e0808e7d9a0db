#include "shell/tray/status_item.hpp"

#include <glib/gstdio.h>

#include <array>
#include <utility>

#include "platform/glib_handles.hpp"
#include "tray/tray_icon.hpp"

namespace ombrel::shell {

namespace {

// "-symbolic" lets panels that recolour symbolic icons draw the figure in their own text colour. The same
// picture under a second name: switching names is what makes a panel load, and so recolour, it again.
constexpr std::array<const char*, 2> kIconNames = {"ombrel-tray-symbolic", "ombrel-tray-again-symbolic"};
constexpr char kEntryKey[] = "ombrel-entry";

// Where the library exports the item: its fixed folder and the identifier with every character that is not
// a letter or digit made an underscore.
std::string exported_item_path(std::string_view id) {
  std::string path = "/org/ayatana/NotificationItem/";
  for (const char c : id) path += g_ascii_isalnum(c) ? c : '_';
  return path;
}

// Ends a menu we hold: its popup toplevel goes with it, then our reference.
void release_menu(GtkWidget* menu) {
  gtk_widget_destroy(menu);
  g_object_unref(menu);
}

}  // namespace

StatusItem::~StatusItem() {
  panel_theme_.reset();
  registration_.reset();
  if (indicator_ != nullptr) g_object_unref(indicator_);
  if (menu_ != nullptr) release_menu(menu_);
  if (icon_dir_.empty()) return;
  for (const char* name : kIconNames) g_unlink((icon_dir_ + "/" + name + ".svg").c_str());
  g_rmdir(icon_dir_.c_str());
}

Result<void> StatusItem::create() {
  // The StatusNotifierItem protocol hands the panel an icon name and a folder to look in, not pixels.
  platform::ErrorSlot error;
  platform::GCharPtr dir(g_dir_make_tmp("ombrel-tray-XXXXXX", error.out()));
  if (!dir) return Error{ErrorKind::platform, "status item: no folder for its icon"};
  icon_dir_ = dir.get();
  const std::string svg = tray_icon_svg(tray_icon());
  for (const char* name : kIconNames) {
    const std::string file = icon_dir_ + "/" + name + ".svg";
    if (!g_file_set_contents(file.c_str(), svg.data(), static_cast<gssize>(svg.size()), error.out())) {
      return Error{ErrorKind::platform, "status item: its icon could not be written"};
    }
  }

  indicator_ = app_indicator_new_with_path(std::string{kTrayIdentifier}.c_str(), kIconNames[0],
                                           APP_INDICATOR_CATEGORY_APPLICATION_STATUS, icon_dir_.c_str());
  if (indicator_ == nullptr) return Error{ErrorKind::platform, "status item"};
  // Panels show the item's title as its tooltip; ayatana has no separate tooltip.
  app_indicator_set_title(indicator_, std::string{kTrayTooltip}.c_str());
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  registration_ = std::make_unique<WatcherRegistration>(indicator_, exported_item_path(kTrayIdentifier));
  registration_->start();
  panel_theme_ = std::make_unique<PanelThemeWatch>([this] { reload_icon(); });
  panel_theme_->start();
  return {};
}

void StatusItem::reload_icon() {
  icon_index_ = (icon_index_ + 1) % kIconNames.size();
  app_indicator_set_icon_full(indicator_, kIconNames[icon_index_], nullptr);
}

void StatusItem::attach_menu(const TrayMenu& menu) {
  if (indicator_ == nullptr) return;
  // The indicator sinks the menu it is given and drops it when the next one comes, which would finalise a
  // menu nobody else holds; our own reference keeps it alive until we end it.
  GtkWidget* built = gtk_menu_new();
  g_object_ref_sink(built);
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
  if (previous != nullptr) release_menu(previous);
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
