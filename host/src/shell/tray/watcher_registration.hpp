#pragma once
// Makes sure the status item is registered with the panel's StatusNotifierWatcher whenever one runs.
//
// libayatana-appindicator 0.5.92 watches the watcher's name and fetches the session bus as two separate
// asynchronous lookups. When the name watch answers first, the library builds its watcher proxy on a
// connection it does not have yet (GLib-GIO-CRITICAL in g_dbus_proxy_new), and the item stays unregistered
// for as long as that watcher lives. So each time a watcher appears we give the library a moment, and if it
// has not connected by then we register its exported item ourselves, from the same connection.

#include <gio/gio.h>
#include <libayatana-appindicator/app-indicator.h>

#include <string>

namespace ombrel::shell {

class WatcherRegistration {
 public:
  // `item_path` is the object path the indicator exports its item on.
  WatcherRegistration(AppIndicator* indicator, std::string item_path);
  ~WatcherRegistration();
  WatcherRegistration(const WatcherRegistration&) = delete;
  WatcherRegistration& operator=(const WatcherRegistration&) = delete;

  // Starts watching; without a session bus there is nobody to register with.
  void start();

 private:
  static void on_appeared(GDBusConnection* bus, const gchar* name, const gchar* owner, gpointer self);
  static void on_vanished(GDBusConnection* bus, const gchar* name, gpointer self);
  static void on_connection_changed(AppIndicator* indicator, gboolean connected, gpointer self);
  static gboolean on_grace_over(gpointer self);
  static void on_item_answered(GObject* source, GAsyncResult* result, gpointer self);
  static void on_registered(GObject* source, GAsyncResult* result, gpointer self);

  bool indicator_connected() const;
  void arm(guint after_ms);
  void disarm();
  void register_item();

  AppIndicator* indicator_;
  std::string item_path_;
  GDBusConnection* bus_ = nullptr;
  GCancellable* cancellable_ = nullptr;  // ends our calls in flight when the item goes
  guint watch_ = 0;
  guint timer_ = 0;
  int looks_ = 0;  // times we asked for the exported item since the watcher appeared
  gulong connection_handler_ = 0;
};

}  // namespace ombrel::shell
