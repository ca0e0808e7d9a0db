#pragma once
// Sleep and wake from logind on the system bus: PrepareForSleep signals and a delay inhibitor lock, driven by
// the sleep gate. Without a system bus or a login manager the program simply never hears of sleep.

#include <gio/gio.h>

#include <chrono>
#include <cstdint>
#include <string_view>

#include "power/sleep_gate.hpp"
#include "shell/runtime/shell_application.hpp"

namespace ombrel::shell {

class LogindPower final : public SleepPort {
 public:
  explicit LogindPower(ShellApplication& app);
  ~LogindPower() override;
  LogindPower(const LogindPower&) = delete;
  LogindPower& operator=(const LogindPower&) = delete;

  // Connects to the system bus (asynchronously), listens for sleep and takes the first lock. Main thread.
  void observe();
  PowerPort& port() { return gate_; }

  void take_lock() override;
  void release_lock() override;
  void send(std::string_view event) override;
  void arm_deadline(std::uint64_t ticket, std::chrono::milliseconds after) override;

 private:
  static void on_connected(GObject* source, GAsyncResult* result, gpointer self);
  static void on_prepare_for_sleep(GDBusConnection* connection, const gchar* sender, const gchar* path,
                                   const gchar* interface, const gchar* signal, GVariant* parameters,
                                   gpointer self);
  static void on_inhibited(GObject* source, GAsyncResult* result, gpointer self);
  static gboolean on_deadline(gpointer data);

  ShellApplication& app_;
  SleepGate gate_{*this};
  GCancellable* cancellable_ = nullptr;  // ends pending bus calls when the service goes
  GDBusConnection* bus_ = nullptr;
  guint subscription_ = 0;
  int lock_fd_ = -1;
  bool lock_wanted_ = false;     // asked for and not let go since
  bool lock_requested_ = false;  // an Inhibit call is under way
  guint deadline_source_ = 0;
};

}  // namespace ombrel::shell
