#include "shell/desktop/assistive_status_watch.hpp"

#include <utility>

#include "platform/glib_handles.hpp"

namespace ombrel::shell {

namespace {

bool cached_bool(GDBusProxy* proxy, const char* name) {
  GVariant* value = g_dbus_proxy_get_cached_property(proxy, name);
  if (value == nullptr) return false;
  const bool on =
      g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value) != FALSE;
  g_variant_unref(value);
  return on;
}

}  // namespace

AssistiveStatusWatch::AssistiveStatusWatch(std::function<void(const AssistiveStatus&)> on_change)
    : on_change_(std::move(on_change)), cancellable_(g_cancellable_new()) {
  // Never starts the launcher: only a desktop that runs one has anything listening.
  g_dbus_proxy_new_for_bus(G_BUS_TYPE_SESSION, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr, "org.a11y.Bus",
                           "/org/a11y/bus", "org.a11y.Status", cancellable_, &AssistiveStatusWatch::on_proxy,
                           this);
}

AssistiveStatusWatch::~AssistiveStatusWatch() {
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  if (proxy_ != nullptr) {
    g_signal_handlers_disconnect_by_data(proxy_, this);
    g_object_unref(proxy_);
  }
}

void AssistiveStatusWatch::on_proxy(GObject*, GAsyncResult* result, gpointer self) {
  platform::ErrorSlot error;
  GDBusProxy* proxy = g_dbus_proxy_new_for_bus_finish(result, error.out());
  if (proxy == nullptr) return;  // cancelled, or no session bus: nothing listens
  auto* watch = static_cast<AssistiveStatusWatch*>(self);
  watch->proxy_ = proxy;
  g_signal_connect(proxy, "g-properties-changed", G_CALLBACK(&AssistiveStatusWatch::on_properties), watch);
  g_signal_connect(proxy, "notify::g-name-owner", G_CALLBACK(&AssistiveStatusWatch::on_owner), watch);
  watch->read();
}

void AssistiveStatusWatch::on_properties(GDBusProxy*, GVariant*, GStrv, gpointer self) {
  static_cast<AssistiveStatusWatch*>(self)->read();
}

// A launcher that went away takes its properties with it; one that came is read once its are loaded.
void AssistiveStatusWatch::on_owner(GObject*, GParamSpec*, gpointer self) {
  static_cast<AssistiveStatusWatch*>(self)->read();
}

void AssistiveStatusWatch::read() {
  platform::GCharPtr owner(g_dbus_proxy_get_name_owner(proxy_));
  const AssistiveStatus next =
      owner ? AssistiveStatus{.listening = cached_bool(proxy_, "IsEnabled"),
                              .screen_reader = cached_bool(proxy_, "ScreenReaderEnabled")}
            : AssistiveStatus{};
  if (next == status_) return;
  status_ = next;
  on_change_(status_);
}

}  // namespace ombrel::shell
