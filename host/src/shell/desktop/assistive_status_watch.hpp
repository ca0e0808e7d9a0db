#pragma once
// Follows org.a11y.Status on the session bus (at-spi2-core's bus launcher): whether the accessibility bus
// is on and whether a screen reader runs. The launcher announces every change with PropertiesChanged, and
// a launcher that comes or goes changes the name's owner, so nothing is polled. Main thread only.

#include <gio/gio.h>

#include <functional>

#include "commands/accessibility_commands.hpp"

namespace ombrel::shell {

class AssistiveStatusWatch final : public AssistivePort {
 public:
  explicit AssistiveStatusWatch(std::function<void(const AssistiveStatus&)> on_change);
  ~AssistiveStatusWatch() override;
  AssistiveStatusWatch(const AssistiveStatusWatch&) = delete;
  AssistiveStatusWatch& operator=(const AssistiveStatusWatch&) = delete;

  AssistiveStatus assistive_status() override { return status_; }

 private:
  static void on_proxy(GObject* source, GAsyncResult* result, gpointer self);
  static void on_properties(GDBusProxy* proxy, GVariant* changed, GStrv invalidated, gpointer self);
  static void on_owner(GObject* proxy, GParamSpec* spec, gpointer self);
  void read();

  std::function<void(const AssistiveStatus&)> on_change_;
  GCancellable* cancellable_;
  GDBusProxy* proxy_ = nullptr;
  AssistiveStatus status_;
};

}  // namespace ombrel::shell
