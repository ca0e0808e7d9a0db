/*
 * Keeps a list of the compositor's toplevels and derives from it the app id of the activated one.
 * The constructor connects, binds the manager and fills the list with blocking round trips; after
 * that a GLib source dispatches events as the socket becomes readable. Events arrive at the static
 * functions of WlrToplevelsEvents, which store values as pending until done commits them and the
 * activated app id is worked out again. Losing the connection, failing to set up and destruction
 * all end in disconnect.
 */
#include "platform/wlr_toplevels.hpp"

#include <glib-unix.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ombrel::platform {
namespace {

// The protocol's messages (zwlr_foreign_toplevel_manager_v1, version 3), in its order: Debian ships no
// copy of the wlroots protocol files for wayland-scanner, and the client needs few of them.
extern const wl_interface handle_interface;

// libwayland reads one entry per argument of a message, null where the argument is not an object
// or has no fixed interface.
const wl_interface* no_types[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_interface* handle_type[] = {&handle_interface};
const wl_interface* output_type[] = {&wl_output_interface};
const wl_interface* seat_type[] = {&wl_seat_interface};
// One entry for each argument of "oiiii": the surface, then four integers.
const wl_interface* rectangle_types[] = {&wl_surface_interface, nullptr, nullptr, nullptr, nullptr};

const wl_message manager_requests[] = {{"stop", "", no_types}};
const wl_message manager_events[] = {{"toplevel", "n", handle_type}, {"finished", "", no_types}};
// A request's position here is its opcode, so entries can't be reordered or left out, even those
// nothing calls. In a signature, a leading digit is the version that introduced the message and
// "?" allows a null object.
const wl_message handle_requests[] = {
    {"set_maximized", "", no_types},
    {"unset_maximized", "", no_types},
    {"set_minimized", "", no_types},
    {"unset_minimized", "", no_types},
    {"activate", "o", seat_type},
    {"close", "", no_types},
    {"set_rectangle", "oiiii", rectangle_types},
    {"destroy", "", no_types},
    {"set_fullscreen", "2?o", output_type},
    {"unset_fullscreen", "2", no_types},
};
const wl_message handle_events[] = {
    {"title", "s", no_types},           {"app_id", "s", no_types},      {"output_enter", "o", output_type},
    {"output_leave", "o", output_type}, {"state", "a", no_types},       {"done", "", no_types},
    {"closed", "", no_types},           {"parent", "3?o", handle_type},
};
// After the name come the version, the request count with its table, then the event count with its
// table; the counts must match the arrays.
const wl_interface manager_interface = {
    "zwlr_foreign_toplevel_manager_v1", 3, 1, manager_requests, 2, manager_events};
const wl_interface handle_interface = {
    "zwlr_foreign_toplevel_handle_v1", 3, 10, handle_requests, 8, handle_events};

// libwayland takes a listener as an untyped table of functions, in the order of the events.
template <typename Listener>
void (**listener(const Listener* functions))(void) {
  return reinterpret_cast<void (**)(void)>(const_cast<Listener*>(functions));
}

constexpr uint32_t kManagerStop = 0;
// Index of "destroy" in handle_requests, counting from 0.
constexpr uint32_t kHandleDestroy = 7;
constexpr uint32_t kStateActivated = 2;
constexpr uint32_t kVersion = 3;

}  // namespace

// The listeners, in the order of the protocol's events.
struct WlrToplevelsEvents {
  using Toplevel = WlrToplevels::Toplevel;

  static void global(void* self, wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    auto* toplevels = static_cast<WlrToplevels*>(self);
    // The first matching global wins; others are ignored while a manager is bound.
    if (toplevels->manager_ != nullptr || std::strcmp(interface, manager_interface.name) != 0) return;
    toplevels->manager_ = static_cast<wl_proxy*>(
        wl_registry_bind(registry, name, &manager_interface, std::min(version, kVersion)));
    wl_proxy_add_listener(toplevels->manager_, listener(&manager_listener), self);
  }
  static void global_remove(void*, wl_registry*, uint32_t) {}

  static void toplevel(void* self, wl_proxy*, wl_proxy* handle) {
    auto* toplevels = static_cast<WlrToplevels*>(self);
    auto entry = std::make_unique<Toplevel>();
    entry->owner = toplevels;
    entry->handle = handle;
    // The listener has to be set within this event, before the new handle's own events are
    // dispatched. It keeps a raw pointer to the entry, which stays valid as the vector grows
    // because the Toplevel lives on the heap.
    wl_proxy_add_listener(handle, listener(&handle_listener), entry.get());
    toplevels->toplevels_.push_back(std::move(entry));
  }
  // The compositor stopped sending (it no longer lists toplevels): what is known is stale.
  static void finished(void* self, wl_proxy*) {
    auto* toplevels = static_cast<WlrToplevels*>(self);
    toplevels->forget_toplevels();
    wl_proxy_destroy(toplevels->manager_);
    toplevels->manager_ = nullptr;
  }

  static void title(void*, wl_proxy*, const char*) {}
  static void app_id(void* data, wl_proxy*, const char* id) {
    static_cast<Toplevel*>(data)->pending_app_id = id == nullptr ? "" : id;
  }
  static void output(void*, wl_proxy*, wl_proxy*) {}
  static void state(void* data, wl_proxy*, wl_array* states) {
    const auto* begin = static_cast<const uint32_t*>(states->data);
    // The array's size is in bytes: 8 bytes holding {0, 2} make two states, and the 2 marks the
    // toplevel as activated. An empty array leaves it not activated.
    const auto* end = begin + states->size / sizeof(uint32_t);
    static_cast<Toplevel*>(data)->pending_activated = std::find(begin, end, kStateActivated) != end;
  }
  static void done(void* data, wl_proxy*) {
    auto* toplevel = static_cast<Toplevel*>(data);
    toplevel->owner->toplevel_done(*toplevel);
  }
  static void closed(void* data, wl_proxy*) {
    auto* toplevel = static_cast<Toplevel*>(data);
    toplevel->owner->toplevel_closed(*toplevel);
  }
  static void parent(void*, wl_proxy*, wl_proxy*) {}

  static gboolean readable(gint, GIOCondition condition, gpointer self) {
    auto* toplevels = static_cast<WlrToplevels*>(self);
    // Dispatch is reached only when no hang-up or error is flagged; its negative result means the
    // connection has failed for good.
    if ((condition & (G_IO_HUP | G_IO_ERR)) != 0 || wl_display_dispatch(toplevels->display_) < 0) {
      // Cleared first so that disconnect does not remove the source that is running now.
      toplevels->source_ = 0;  // removed by returning G_SOURCE_REMOVE
      toplevels->disconnect();
      return G_SOURCE_REMOVE;
    }
    // Sends what the handlers queued, such as the destroy request for a closed toplevel.
    wl_display_flush(toplevels->display_);
    return G_SOURCE_CONTINUE;
  }

  static constexpr wl_registry_listener registry_listener = {global, global_remove};
  struct ManagerListener {
    void (*toplevel)(void*, wl_proxy*, wl_proxy*);
    void (*finished)(void*, wl_proxy*);
  };
  static constexpr ManagerListener manager_listener = {toplevel, finished};
  struct HandleListener {
    void (*title)(void*, wl_proxy*, const char*);
    void (*app_id)(void*, wl_proxy*, const char*);
    void (*output_enter)(void*, wl_proxy*, wl_proxy*);
    void (*output_leave)(void*, wl_proxy*, wl_proxy*);
    void (*state)(void*, wl_proxy*, wl_array*);
    void (*done)(void*, wl_proxy*);
    void (*closed)(void*, wl_proxy*);
    void (*parent)(void*, wl_proxy*, wl_proxy*);
  };
  // The order must follow handle_events, since libwayland calls by index; output serves both enter
  // and leave.
  static constexpr HandleListener handle_listener = {title, app_id, output, output,
                                                     state, done,   closed, parent};
};

WlrToplevels::WlrToplevels(std::function<void()> changed) : changed_(std::move(changed)) {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (name == nullptr || *name == '\0') return;
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) return;
  auto* registry = wl_display_get_registry(display_);
  registry_ = reinterpret_cast<wl_proxy*>(registry);
  wl_registry_add_listener(registry, &WlrToplevelsEvents::registry_listener, this);
  // The globals, then the toplevels the manager announces at once.
  if (wl_display_roundtrip(display_) < 0 || manager_ == nullptr || wl_display_roundtrip(display_) < 0) {
    disconnect();
    return;
  }
  source_ =
      g_unix_fd_add(wl_display_get_fd(display_), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                    &WlrToplevelsEvents::readable, this);
}

WlrToplevels::~WlrToplevels() { disconnect(); }

std::optional<std::string> WlrToplevels::activated_app_id() const { return activated_; }

// Commits the pending values, then scans the whole list, because another toplevel may still count
// as activated. When focus moves from "a" to "b" and a's done comes first, activated_ goes from
// "a" to nullopt to "b" and changed_ runs twice; when b's comes first, it runs once.
void WlrToplevels::toplevel_done(Toplevel& toplevel) {
  toplevel.app_id = toplevel.pending_app_id;
  toplevel.activated = toplevel.pending_activated;
  std::optional<std::string> activated;
  for (const auto& entry : toplevels_)
    if (entry->activated && !entry->app_id.empty()) activated = entry->app_id;
  if (activated == activated_) return;
  activated_ = activated;
  if (changed_) changed_();
}

void WlrToplevels::toplevel_closed(Toplevel& toplevel) {
  // The flag destroys the client's proxy along with sending the request, so the handle must not be
  // used afterwards.
  wl_proxy_marshal_flags(toplevel.handle, kHandleDestroy, nullptr, wl_proxy_get_version(toplevel.handle),
                         WL_MARSHAL_FLAG_DESTROY);
  // Copied now because erase_if frees the Toplevel that the reference points to.
  const bool was_activated = toplevel.activated;
  std::erase_if(toplevels_, [&toplevel](const auto& entry) { return entry.get() == &toplevel; });
  if (was_activated) {
    activated_.reset();
    if (changed_) changed_();
  }
}

// Destroys the proxies locally without sending requests, and does not call changed_.
void WlrToplevels::forget_toplevels() {
  for (const auto& entry : toplevels_) wl_proxy_destroy(entry->handle);
  toplevels_.clear();
  activated_.reset();
}

// Proxies go before the display they belong to. Each member is reset once released, so a second
// call, as from the destructor after a lost connection, finds nothing left to do.
void WlrToplevels::disconnect() {
  if (source_ != 0) g_source_remove(source_);
  source_ = 0;
  forget_toplevels();
  if (manager_ != nullptr) {
    wl_proxy_marshal_flags(manager_, kManagerStop, nullptr, wl_proxy_get_version(manager_), 0);
    wl_proxy_destroy(manager_);
  }
  manager_ = nullptr;
  if (registry_ != nullptr) wl_proxy_destroy(registry_);
  registry_ = nullptr;
  if (display_ != nullptr) wl_display_disconnect(display_);
  display_ = nullptr;
}

}  // namespace ombrel::platform
