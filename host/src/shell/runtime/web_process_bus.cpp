#include "shell/runtime/web_process_bus.hpp"

#include <gio/gio.h>

#include <optional>
#include <string>

namespace ombrel::shell {
namespace {

constexpr char kVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// A transport no D-Bus library knows: connecting fails at once, with no file or socket looked for.
constexpr char kNoBus[] = "none:";

struct Kept {
  bool kept = false;
  std::optional<std::string> address;  // the variable as the program found it; none when it was unset
};

Kept& kept() {
  static Kept value;
  return value;
}

}  // namespace

void keep_web_processes_off_session_bus() {
  Kept& state = kept();
  if (state.kept) return;
  // GLib's shared connection is made from the variable once and then reused: held for the life of the
  // process, it keeps serving the host (notifications, the status item) after the variable changes.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return;  // no bus for anyone: nothing to keep the pages off
  state.kept = true;
  if (const char* address = g_getenv(kVariable)) state.address = address;
  g_setenv(kVariable, kNoBus, TRUE);
}

void give_back_session_bus() {
  Kept& state = kept();
  if (!state.kept) return;
  if (state.address) {
    g_setenv(kVariable, state.address->c_str(), TRUE);
  } else {
    g_unsetenv(kVariable);
  }
  state.kept = false;
}

}  // namespace ombrel::shell
