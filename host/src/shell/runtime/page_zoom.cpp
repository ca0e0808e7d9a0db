#include "shell/runtime/page_zoom.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace ombrel::shell {
namespace {

constexpr double kUnzoomedDpi = 96;

double read_zoom() {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return 1;
  gint dpi = -1;  // in 1024ths of a dot per inch; -1 for the default
  g_object_get(settings, "gtk-xft-dpi", &dpi, nullptr);
  if (dpi <= 0) return 1;
  // Far beyond any desktop's setting, a resolution is taken as a mistake rather than a zoom.
  return std::clamp(dpi / 1024.0 / kUnzoomedDpi, 0.25, 8.0);
}

}  // namespace

double page_zoom() {
  static const double zoom = read_zoom();
  return zoom;
}

int to_gdk_pixels(double points) { return static_cast<int>(std::lround(points * page_zoom())); }

}  // namespace ombrel::shell
