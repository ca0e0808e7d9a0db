#include "shell/runtime/app_icon_pixbuf.hpp"

#include <gtk/gtk.h>

#include <array>

#include "icon/app_icon.hpp"

namespace ombrel::shell {

platform::GObjectPtr<GdkPixbuf> app_icon_pixbuf(int size) {
  const AppIcon icon = app_icon(companion_at_rest(), size);
  const platform::GBytesPtr bytes(g_bytes_new(icon.rgba.data(), icon.rgba.size()));
  return platform::GObjectPtr<GdkPixbuf>(
      gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, size, size, size * 4));
}

void give_windows_app_icon() {
  // Task managers show 16 to 48 pixels; switchers and docks up to 128.
  constexpr std::array<int, 5> kSizes{16, 24, 32, 48, 128};
  GList* icons = nullptr;
  for (const int size : kSizes) icons = g_list_append(icons, app_icon_pixbuf(size).release());
  gtk_window_set_default_icon_list(icons);  // GTK takes its own references
  g_list_free_full(icons, g_object_unref);
}

}  // namespace ombrel::shell
