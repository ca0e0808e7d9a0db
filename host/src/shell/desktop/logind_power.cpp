/*
 * Links logind's sleep signal and its delay lock to the sleep gate. observe connects to the bus,
 * on_connected subscribes and starts the gate, and from then on signals and deadlines go into
 * gate_, which works back through take_lock, release_lock, send and arm_deadline. The lock is a
 * file descriptor: holding it open delays sleep, closing it lets sleep go on. Replies arrive later
 * on the main loop, so lock_wanted_ and lock_requested_ record what happened in between.
 */
#include "shell/desktop/logind_power.hpp"

#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <memory>
#include <utility>

#include "platform/glib_handles.hpp"

namespace ombrel::shell {

namespace {

constexpr char kLogindName[] = "org.freedesktop.login1";
constexpr char kLogindPath[] = "/org/freedesktop/login1";
constexpr char kManager[] = "org.freedesktop.login1.Manager";

// What one timer needs when it fires. The ticket goes back to the gate unchanged, so it can tell
// which deadline this was.
struct Deadline {
  LogindPower* power;
  SleepGate* gate;
  std::uint64_t ticket;
};

}  // namespace

LogindPower::LogindPower(ShellApplication& app) : app_(app), cancellable_(g_cancellable_new()) {}

LogindPower::~LogindPower() {
  // Pending calls still run their callbacks after this, with a cancelled error and a pointer to a
  // destroyed object. That is why those callbacks check the result before they touch self.
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  if (deadline_source_ != 0) g_source_remove(deadline_source_);
  if (bus_ != nullptr) {
    if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    g_object_unref(bus_);
  }
  if (lock_fd_ >= 0) close(lock_fd_);
}

// Only the address is looked up here; the connection is made in the background and goes on in
// on_connected. The message bus flag makes GLib do the greeting that a bus expects from a new
// client.
void LogindPower::observe() {
  platform::ErrorSlot error;
  platform::GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, error.out()));
  if (!address) return;  // no system bus: sleep goes unnoticed
  // A connection of our own: the shared one would end the process if the bus went away.
  g_dbus_connection_new_for_address(
      address.get(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable_, &LogindPower::on_connected, this);
}

void LogindPower::on_connected(GObject*, GAsyncResult* result, gpointer self) {
  platform::ErrorSlot error;
  GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, error.out());
  if (bus == nullptr) return;  // cancelled (the service is gone) or no bus
  auto* power = static_cast<LogindPower*>(self);
  power->bus_ = bus;
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  // The bus delivers only what the owner of logind's name sends, so no other peer can announce a sleep.
  power->subscription_ = g_dbus_connection_signal_subscribe(
      bus, kLogindName, kManager, "PrepareForSleep", kLogindPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      &LogindPower::on_prepare_for_sleep, power, nullptr);
  // Started last, so that bus_ is set and the signal is subscribed before the gate can ask for a
  // lock.
  power->gate_.start();
}

void LogindPower::on_prepare_for_sleep(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                       const gchar*, GVariant* parameters, gpointer self) {
  // Reading a value of another shape with this format would be a programming error in GLib, so
  // such signals are dropped first.
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
  gboolean sleeping = FALSE;
  g_variant_get(parameters, "(b)", &sleeping);
  static_cast<LogindPower*>(self)->gate_.prepare_for_sleep(sleeping != FALSE);
}

void LogindPower::take_lock() {
  lock_wanted_ = true;
  // At most one lock and one request exist at a time. If take, release and take come while a call
  // is pending, only one Inhibit is sent and its lock is kept, because lock_wanted_ is true again
  // when the reply arrives.
  if (bus_ == nullptr || lock_fd_ >= 0 || lock_requested_) return;
  lock_requested_ = true;
  g_dbus_connection_call_with_unix_fd_list(
      bus_, kLogindName, kLogindPath, kManager, "Inhibit",
      g_variant_new("(ssss)", "sleep", "Ombrel", "Pausing and saving the running focus session", "delay"),
      G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, cancellable_, &LogindPower::on_inhibited,
      this);
}

void LogindPower::on_inhibited(GObject* source, GAsyncResult* result, gpointer self) {
  GUnixFDList* raw_fds = nullptr;
  platform::ErrorSlot error;
  GVariant* reply = g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(source), &raw_fds,
                                                                    result, error.out());
  const platform::GObjectPtr<GUnixFDList> fds(raw_fds);
  const auto taken = error.take();
  // Has to come before any use of self, which is no longer valid after a cancel.
  if (taken && g_error_matches(taken.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;  // service gone
  auto* power = static_cast<LogindPower*>(self);
  power->lock_requested_ = false;
  if (reply == nullptr) return;  // refused: sleep will not wait for us
  gint32 index = -1;
  // The reply carries an index into the descriptor list, not a descriptor.
  g_variant_get(reply, "(h)", &index);
  g_variant_unref(reply);
  // This is a duplicate that we must close. The list closes its own copy when fds goes out of
  // scope, leaving ours as the one that holds the lock.
  const int fd = fds ? g_unix_fd_list_get(fds.get(), index, nullptr) : -1;
  if (fd < 0) return;
  if (!power->lock_wanted_) {
    // Let go while the request was under way (the page was quicker than logind).
    close(fd);
    return;
  }
  power->lock_fd_ = fd;
}

// With a request still pending there is nothing to close yet; clearing lock_wanted_ makes
// on_inhibited close the descriptor when it comes.
void LogindPower::release_lock() {
  lock_wanted_ = false;
  if (lock_fd_ < 0) return;
  close(lock_fd_);
  lock_fd_ = -1;
}

void LogindPower::send(std::string_view event) { app_.emit(std::string{event}, nullptr); }

void LogindPower::arm_deadline(std::uint64_t ticket, std::chrono::milliseconds after) {
  // There is one timer at most, so a new deadline replaces the old one. Removing a source also
  // runs its destroy function, which frees the old Deadline.
  if (deadline_source_ != 0) g_source_remove(deadline_source_);
  auto* deadline = new Deadline{this, &gate_, ticket};
  deadline_source_ =
      g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(after.count()), &LogindPower::on_deadline,
                         deadline, [](gpointer data) { delete static_cast<Deadline*>(data); });
}

gboolean LogindPower::on_deadline(gpointer data) {
  auto* deadline = static_cast<Deadline*>(data);
  // Cleared before the gate is called, because the gate may arm a new deadline from there. A stale
  // id would make arm_deadline remove the running source, and clearing it afterwards would lose
  // the new id.
  deadline->power->deadline_source_ = 0;
  deadline->gate->deadline_passed(deadline->ticket);
  return G_SOURCE_REMOVE;
}

}  // namespace ombrel::shell
