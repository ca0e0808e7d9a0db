#pragma once
// Tells when xfce4-panel switches between its light and dark look while it runs.
//
// The panel (4.18) recolours a symbolic status icon only when it loads it, and loads it again only when the
// item's icon properties change: a live switch of its "dark mode" leaves our figure in the old colour,
// often the colour of the new background. The switch is the panel's own setting, so the only trace an item
// can see is xfconf announcing the property on the session bus.

#include <gio/gio.h>

#include <functional>
#include <utility>

namespace ombrel::shell {

class PanelThemeWatch {
 public:
  explicit PanelThemeWatch(std::function<void()> on_switch) : on_switch_(std::move(on_switch)) {}
  ~PanelThemeWatch();
  PanelThemeWatch(const PanelThemeWatch&) = delete;
  PanelThemeWatch& operator=(const PanelThemeWatch&) = delete;

  // Listens on the session bus; without one nothing is announced.
  void start();

 private:
  static void on_property_changed(GDBusConnection* bus, const gchar* sender, const gchar* path,
                                  const gchar* interface, const gchar* signal, GVariant* parameters,
                                  gpointer self);
  static gboolean on_settled(gpointer self);

  std::function<void()> on_switch_;
  GDBusConnection* bus_ = nullptr;
  guint subscription_ = 0;
  guint settle_timer_ = 0;
};

}  // namespace ombrel::shell
