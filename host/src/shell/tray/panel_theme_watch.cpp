/*
 * Turns bursts of xfconf announcements about the panel's dark mode into a single callback after a
 * quiet spell. start() subscribes on the session bus, the signal handler filters and restarts a
 * timer, and the timer's end runs the callback. settle_timer_ is nonzero only while that timer is
 * pending.
 */
#include "shell/tray/panel_theme_watch.hpp"

#include <string_view>

#include "platform/glib_handles.hpp"

namespace ombrel::shell {

namespace {

constexpr char kXfconfName[] = "org.xfce.Xfconf";
constexpr char kPanelChannel[] = "xfce4-panel";
constexpr std::string_view kDarkModeProperty = "/panels/dark-mode";
// The panel restyles itself on the same announcement; we speak once it has.
constexpr guint kSettleMs = 300;

}  // namespace

PanelThemeWatch::~PanelThemeWatch() {
  // The timer and the subscription both carry a raw pointer to this object, so both are cut before
  // it goes.
  if (settle_timer_ != 0) g_source_remove(settle_timer_);
  if (bus_ != nullptr) {
    if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    g_object_unref(bus_);
  }
}

void PanelThemeWatch::start() {
  platform::ErrorSlot error;
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out());
  if (bus_ == nullptr) return;
  // The channel name is matched against the signal's first argument, so changes in other channels
  // do not reach the handler.
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_, kXfconfName, kXfconfName, "PropertyChanged", "/org/xfce/Xfconf", kPanelChannel,
      G_DBUS_SIGNAL_FLAGS_NONE, &PanelThemeWatch::on_property_changed, this, nullptr);
}

void PanelThemeWatch::on_property_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                          const gchar*, GVariant* parameters, gpointer self) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const gchar* property = nullptr;
  // "&s" borrows the string from the parameters, so it is not freed and must not be kept after
  // this call.
  g_variant_get_child(parameters, 1, "&s", &property);
  if (property == nullptr || kDarkModeProperty != property) return;
  auto* watch = static_cast<PanelThemeWatch*>(self);
  // Each announcement restarts the wait: two at 0 and 200 ms give one callback at about 500 ms.
  if (watch->settle_timer_ != 0) g_source_remove(watch->settle_timer_);
  watch->settle_timer_ = g_timeout_add(kSettleMs, &PanelThemeWatch::on_settled, watch);
}

gboolean PanelThemeWatch::on_settled(gpointer self) {
  auto* watch = static_cast<PanelThemeWatch*>(self);
  // Returning G_SOURCE_REMOVE ends this source, so its id is forgotten first; otherwise a later
  // g_source_remove would be given a dead id.
  watch->settle_timer_ = 0;
  watch->on_switch_();
  return G_SOURCE_REMOVE;
}

}  // namespace ombrel::shell
