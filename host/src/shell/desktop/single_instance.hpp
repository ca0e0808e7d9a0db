#pragma once
// One Ombrel per session: the first instance owns a well-known name on the session bus and takes session
// commands from other processes of the same user; a later launch hands over to it and exits. Without a
// session bus every launch runs on its own.

#include <gio/gio.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace ombrel::shell {

enum class InstanceRole {
  primary,      // this process owns the name and runs the program
  handed_over,  // another instance runs and was asked to show itself: this process is done
  alone,        // no session bus: run without uniqueness
};

class SingleInstance {
 public:
  // Called on the main thread with one of the remote command names (a handover arrives as "start") and
  // what answers the caller: the handler calls it once the command has taken effect.
  using CommandHandler = std::function<void(std::string_view command, std::function<void()> answer)>;

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Main thread, before the main loop. An error: another instance runs but did not answer.
  Result<InstanceRole> claim();
  void on_command(CommandHandler handler) { handler_ = std::move(handler); }

 private:
  static void on_method_call(GDBusConnection* connection, const gchar* sender, const gchar* path,
                             const gchar* interface, const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer self);
  bool same_user(const gchar* sender);

  GDBusConnection* bus_ = nullptr;
  guint registration_ = 0;
  CommandHandler handler_;
};

// `ombrel --command NAME`: delivers NAME to the running instance. The error text says why it could not.
Result<void> send_remote_command(std::string_view name);

}  // namespace ombrel::shell
