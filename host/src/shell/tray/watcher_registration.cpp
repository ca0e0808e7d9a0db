#include "shell/tray/watcher_registration.hpp"

#include <memory>
#include <utility>

#include "platform/glib_handles.hpp"

namespace ombrel::shell {

namespace {

constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
// The library registers within a few bus round trips; only a lost registration waits this long.
constexpr guint kGraceMs = 1000;
// The item is exported once the library has its connection; until then we look again, for a while.
constexpr guint kRetryMs = 500;
constexpr int kMaxLooks = 40;

struct VariantUnref {
  void operator()(GVariant* value) const noexcept {
    if (value != nullptr) g_variant_unref(value);
  }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

bool cancelled(const platform::GErrorPtr& error) {
  return error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

}  // namespace

WatcherRegistration::WatcherRegistration(AppIndicator* indicator, std::string item_path)
    : indicator_(indicator), item_path_(std::move(item_path)), cancellable_(g_cancellable_new()) {}

WatcherRegistration::~WatcherRegistration() {
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  disarm();
  if (watch_ != 0) g_bus_unwatch_name(watch_);
  if (connection_handler_ != 0) g_signal_handler_disconnect(indicator_, connection_handler_);
  if (bus_ != nullptr) g_object_unref(bus_);
}

void WatcherRegistration::start() {
  platform::ErrorSlot error;
  // The shared session connection: the one the library exports the item on, so a watcher that takes the
  // item's bus name from the caller finds it there.
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out());
  if (bus_ == nullptr) return;
  connection_handler_ = g_signal_connect(indicator_, APP_INDICATOR_SIGNAL_CONNECTION_CHANGED,
                                         G_CALLBACK(&WatcherRegistration::on_connection_changed), this);
  watch_ = g_bus_watch_name_on_connection(bus_, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                          &WatcherRegistration::on_appeared,
                                          &WatcherRegistration::on_vanished, this, nullptr);
}

bool WatcherRegistration::indicator_connected() const {
  gboolean connected = FALSE;
  g_object_get(indicator_, "connected", &connected, nullptr);
  return connected != FALSE;
}

void WatcherRegistration::arm(guint after_ms) {
  disarm();
  timer_ = g_timeout_add(after_ms, &WatcherRegistration::on_grace_over, this);
}

void WatcherRegistration::disarm() {
  if (timer_ != 0) g_source_remove(timer_);
  timer_ = 0;
}

void WatcherRegistration::on_appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
  auto* registration = static_cast<WatcherRegistration*>(self);
  registration->looks_ = 0;
  if (!registration->indicator_connected()) registration->arm(kGraceMs);
}

void WatcherRegistration::on_vanished(GDBusConnection*, const gchar*, gpointer self) {
  static_cast<WatcherRegistration*>(self)->disarm();
}

void WatcherRegistration::on_connection_changed(AppIndicator*, gboolean connected, gpointer self) {
  if (connected != FALSE) static_cast<WatcherRegistration*>(self)->disarm();
}

gboolean WatcherRegistration::on_grace_over(gpointer self) {
  auto* registration = static_cast<WatcherRegistration*>(self);
  registration->timer_ = 0;
  if (registration->indicator_connected() || registration->looks_ >= kMaxLooks) return G_SOURCE_REMOVE;
  ++registration->looks_;
  // Registering an item that is not exported yet would have the panel drop it: ask the item first.
  g_dbus_connection_call(registration->bus_, g_dbus_connection_get_unique_name(registration->bus_),
                         registration->item_path_.c_str(), "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", kItemInterface, "Id"), G_VARIANT_TYPE("(v)"),
                         G_DBUS_CALL_FLAGS_NONE, -1, registration->cancellable_,
                         &WatcherRegistration::on_item_answered, registration);
  return G_SOURCE_REMOVE;
}

void WatcherRegistration::on_item_answered(GObject* source, GAsyncResult* result, gpointer self) {
  platform::ErrorSlot slot;
  VariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, slot.out()));
  const auto error = slot.take();
  if (cancelled(error)) return;  // the item is gone, and `self` with it
  auto* registration = static_cast<WatcherRegistration*>(self);
  if (!reply) {
    registration->arm(kRetryMs);
    return;
  }
  if (registration->indicator_connected()) return;
  g_dbus_connection_call(registration->bus_, kWatcherName, kWatcherPath, kWatcherName,
                         "RegisterStatusNotifierItem", g_variant_new("(s)", registration->item_path_.c_str()),
                         nullptr, G_DBUS_CALL_FLAGS_NONE, -1, registration->cancellable_,
                         &WatcherRegistration::on_registered, registration);
}

void WatcherRegistration::on_registered(GObject* source, GAsyncResult* result, gpointer) {
  // A watcher that refuses leaves the item where the library would have left it: nothing more to try.
  platform::ErrorSlot slot;
  VariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, slot.out()));
}

}  // namespace ombrel::shell
