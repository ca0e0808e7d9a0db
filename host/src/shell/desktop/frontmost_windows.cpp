#include "shell/desktop/frontmost_windows.hpp"

#include <gdk/gdkx.h>
#include <gio/gdesktopappinfo.h>

#include <cstdlib>

#include "platform/ewmh.hpp"

namespace ombrel::shell {
namespace {

// Null without a display or on one that is not X11, such as Wayland, where the X11 calls below
// must not be made.
GdkDisplay* x11_display() {
  GdkDisplay* display = gdk_display_get_default();
  return display != nullptr && GDK_IS_X11_DISPLAY(display) ? display : nullptr;
}

// Our own windows are GDK's; the guard must never name or hide them.
bool is_ours(GdkDisplay* display, Window window) {
  return gdk_x11_window_lookup_for_display(display, window) != nullptr;
}

std::string text_or_empty(const char* text) { return text == nullptr ? std::string() : std::string(text); }

// Our own windows reach the compositor through Xwayland, named by GDK's program class.
bool is_our_app_id(const std::string& app_id) {
  const char* ours = gdk_get_program_class();
  return ours != nullptr && g_ascii_strcasecmp(app_id.c_str(), ours) == 0;
}

}  // namespace

FrontmostWindows::FrontmostWindows()
    : toplevels_([this] {
        if (changed_) changed_();
      }) {
  GAppInfoMonitor* monitor = g_app_info_monitor_get();
  g_signal_connect(monitor, "changed", G_CALLBACK(on_apps_changed), this);
  monitor_ = monitor;
}

FrontmostWindows::~FrontmostWindows() {
  // Must come before the unref: the monitor can outlive our reference, and a later signal would
  // then reach a destroyed object.
  g_signal_handlers_disconnect_by_data(monitor_, this);
  g_object_unref(monitor_);
}

void FrontmostWindows::on_change(std::function<void()> changed) {
  changed_ = std::move(changed);
  activations_ = std::make_unique<platform::ActiveWindowWatch>([this](unsigned long) { changed_(); });
}

void FrontmostWindows::on_apps_changed(void*, void* self) {
  // Only drops the cache; the list is read again at the next desktop_entries call.
  static_cast<FrontmostWindows*>(self)->entries_.reset();
}

std::optional<WindowClass> FrontmostWindows::frontmost() {
  if (const auto app_id = toplevels_.activated_app_id()) {
    if (is_our_app_id(*app_id)) return std::nullopt;
    return WindowClass{*app_id, *app_id};
  }
  GdkDisplay* display = x11_display();
  if (display == nullptr) return std::nullopt;
  Display* xdisplay = gdk_x11_display_get_xdisplay(display);
  const Window active = platform::active_window(xdisplay);
  if (active == None || is_ours(display, active)) return std::nullopt;
  // The active window may vanish while we ask about it.
  gdk_x11_display_error_trap_push(display);
  WindowClass found = platform::window_class(xdisplay, active);
  gdk_x11_display_error_trap_pop_ignored(display);
  return found;
}

FrontSources FrontmostWindows::front_sources() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  GdkDisplay* display = x11_display();
  return FrontSources{
      .wayland_session = wayland != nullptr && *wayland != '\0',
      .toplevel_list = toplevels_.available(),
      .x_active_window =
          display != nullptr && platform::supports_active_window(gdk_x11_display_get_xdisplay(display)),
  };
}

std::vector<DesktopEntry> FrontmostWindows::desktop_entries() {
  if (entries_) return *entries_;
  std::vector<DesktopEntry> entries;
  GList* all = g_app_info_get_all();
  for (GList* item = all; item != nullptr; item = item->next) {
    auto* info = static_cast<GAppInfo*>(item->data);
    // Only desktop-file entries have a startup class. For others it stays null and is stored as an
    // empty string.
    const char* startup_class = G_IS_DESKTOP_APP_INFO(info)
                                    ? g_desktop_app_info_get_startup_wm_class(G_DESKTOP_APP_INFO(info))
                                    : nullptr;
    entries.push_back(DesktopEntry{text_or_empty(g_app_info_get_id(info)),
                                   text_or_empty(g_app_info_get_name(info)), text_or_empty(startup_class)});
  }
  // Frees the list and its app infos, which is fine by now because the entries hold their own
  // copies of the texts.
  g_list_free_full(all, g_object_unref);
  entries_ = entries;
  return entries;
}

void FrontmostWindows::hide_application(const WindowClass& application) {
  GdkDisplay* display = x11_display();
  if (display == nullptr) return;
  Display* xdisplay = gdk_x11_display_get_xdisplay(display);
  // One trap spans the whole loop, since any listed window may close before its turn.
  gdk_x11_display_error_trap_push(display);
  for (const Window window : platform::client_list(xdisplay)) {
    if (is_ours(display, window)) continue;
    if (same_application(platform::window_class(xdisplay, window), application))
      platform::iconify(xdisplay, window);
  }
  gdk_x11_display_error_trap_pop_ignored(display);
}

}  // namespace ombrel::shell
