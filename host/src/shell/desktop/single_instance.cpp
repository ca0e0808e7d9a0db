#include "shell/desktop/single_instance.hpp"

#include <unistd.h>

#include <string>

#include "app/remote_command.hpp"
#include "platform/glib_handles.hpp"

namespace ombrel::shell {

namespace {

constexpr char kName[] = "com.ombrel.app";
constexpr char kPath[] = "/com/ombrel/app";
constexpr char kInterface[] = "com.ombrel.App";
constexpr char kIntrospection[] = R"(<node>
  <interface name="com.ombrel.App">
    <method name="Activate"/>
    <method name="Command"><arg name="name" type="s" direction="in"/></method>
  </interface>
</node>)";
constexpr int kCallTimeoutMs = 10000;
constexpr guint32 kDoNotQueue = 4;
constexpr guint32 kPrimaryOwner = 1;
constexpr guint32 kAlreadyOwner = 4;

// A connection of our own, so the shared one keeps its defaults; nullptr when there is no session bus.
GDBusConnection* connect_session(std::string& why) {
  platform::ErrorSlot error;
  platform::GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
  if (address) {
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, error.out());
    if (bus != nullptr) {
      g_dbus_connection_set_exit_on_close(bus, FALSE);
      return bus;
    }
  }
  const auto failed = error.take();
  why = failed ? failed->message : "no session bus";
  return nullptr;
}

// No instance answers: none owns the name, or the owner ended before it could reply.
bool nobody_owns(const GError* error) {
  return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY);
}

// Calls a method of the running instance; nullopt when it answered, else the error.
platform::GErrorPtr call_instance(GDBusConnection* bus, const char* method, GVariant* parameters) {
  platform::ErrorSlot error;
  GVariant* reply =
      g_dbus_connection_call_sync(bus, kName, kPath, kInterface, method, parameters, nullptr,
                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, error.out());
  if (reply != nullptr) g_variant_unref(reply);
  return error.take();
}

}  // namespace

SingleInstance::~SingleInstance() {
  if (bus_ == nullptr) return;
  if (registration_ != 0) g_dbus_connection_unregister_object(bus_, registration_);
  // Closed here, not whenever the last reference goes, so a restarted executable finds the name free.
  g_dbus_connection_close_sync(bus_, nullptr, nullptr);
  g_object_unref(bus_);
}

Result<InstanceRole> SingleInstance::claim() {
  std::string why;
  bus_ = connect_session(why);
  if (bus_ == nullptr) return InstanceRole::alone;

  // In place before the name is ours, so no call finds the name without the object.
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  static const GDBusInterfaceVTable vtable{&SingleInstance::on_method_call, nullptr, nullptr, {}};
  registration_ =
      g_dbus_connection_register_object(bus_, kPath, node->interfaces[0], &vtable, this, nullptr, nullptr);
  g_dbus_node_info_unref(node);

  // An owner that has just ended (a restart, say) may hold the name a moment longer: ask again then.
  constexpr int kAttempts = 20;
  constexpr gulong kPauseUs = 50000;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt > 0) g_usleep(kPauseUs);
    platform::ErrorSlot error;
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", kName, kDoNotQueue), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        kCallTimeoutMs, nullptr, error.out());
    if (reply == nullptr) return InstanceRole::alone;  // a bus that refuses names: run without uniqueness
    guint32 answer = 0;
    g_variant_get(reply, "(u)", &answer);
    g_variant_unref(reply);
    if (answer == kPrimaryOwner || answer == kAlreadyOwner) return InstanceRole::primary;

    const auto failed = call_instance(bus_, "Activate", nullptr);
    if (!failed) return InstanceRole::handed_over;
    if (!nobody_owns(failed.get())) {
      return Error{ErrorKind::platform,
                   std::string("Ombrel is already running but did not answer: ") + failed->message};
    }
  }
  return Error{ErrorKind::platform, "the running Ombrel could not be reached"};
}

bool SingleInstance::same_user(const gchar* sender) {
  if (sender == nullptr) return false;
  platform::ErrorSlot error;
  GVariant* reply = g_dbus_connection_call_sync(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "GetConnectionUnixUser",
                                                g_variant_new("(s)", sender), G_VARIANT_TYPE("(u)"),
                                                G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, error.out());
  if (reply == nullptr) return false;
  guint32 uid = 0;
  g_variant_get(reply, "(u)", &uid);
  g_variant_unref(reply);
  return uid == getuid();
}

void SingleInstance::on_method_call(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                                    const gchar* method, GVariant* parameters,
                                    GDBusMethodInvocation* invocation, gpointer self) {
  auto* instance = static_cast<SingleInstance*>(self);
  // A session bus may be shared more widely than its user: only the same user drives the timer.
  if (!instance->same_user(sender)) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied",
                                               "only the session's own user may control Ombrel");
    return;
  }
  std::string command;
  if (g_strcmp0(method, "Activate") == 0) {
    command = std::string{kHandoverCommand};
  } else {
    const gchar* name = nullptr;
    g_variant_get(parameters, "(&s)", &name);
    if (!is_remote_command(name)) {
      g_dbus_method_invocation_return_dbus_error(
          invocation, "org.freedesktop.DBus.Error.InvalidArgs",
          (std::string("unknown command: ") + name + " (expected " + std::string{kRemoteCommandList} + ")")
              .c_str());
      return;
    }
    command = name;
  }
  if (!instance->handler_) {
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  // The caller hears back once the command is carried out: a logout right after it must not lose it.
  instance->handler_(command, [invocation] { g_dbus_method_invocation_return_value(invocation, nullptr); });
}

Result<void> send_remote_command(std::string_view name) {
  std::string why;
  GDBusConnection* bus = connect_session(why);
  if (bus == nullptr)
    return Error{ErrorKind::platform, "Ombrel is not running (no session bus: " + why + ")"};
  const platform::GObjectPtr<GDBusConnection> owned(bus);
  const std::string text{name};
  const auto failed = call_instance(bus, "Command", g_variant_new("(s)", text.c_str()));
  if (!failed) return {};
  if (nobody_owns(failed.get())) return Error{ErrorKind::not_found, "Ombrel is not running"};
  return Error{ErrorKind::platform,
               std::string("the running Ombrel refused the command: ") + failed->message};
}

}  // namespace ombrel::shell
