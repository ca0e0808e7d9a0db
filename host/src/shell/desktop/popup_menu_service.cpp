#include "shell/desktop/popup_menu_service.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <utility>

#include "platform/gdk_x11.hpp"

namespace ombrel::shell {
namespace {

// One open menu: holds the answer until the menu closes, and is freed with the menu.
struct OpenMenu {
  explicit OpenMenu(std::function<void(std::optional<std::string>)> c) : closed(std::move(c)) {}
  std::function<void(std::optional<std::string>)> closed;
  std::optional<std::string> chosen;
  bool answered = false;
  bool closing = false;
  GtkWidget* menu = nullptr;

  void answer() {
    if (answered) return;
    answered = true;
    closed(chosen);
  }
};

void on_item_activate(GtkMenuItem* item, gpointer data) {
  auto* open = static_cast<OpenMenu*>(data);
  const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "ombrel-id"));
  if (id) open->chosen = id;
}

// An item's "activate" comes after the menu's "deactivate": answer once the click is through.
gboolean answer_later(gpointer data) {
  auto* open = static_cast<OpenMenu*>(data);
  open->answer();
  gtk_widget_destroy(open->menu);
  return G_SOURCE_REMOVE;
}

void on_deactivate(GtkMenuShell*, gpointer data) {
  auto* open = static_cast<OpenMenu*>(data);
  if (open->closing) return;
  open->closing = true;
  g_idle_add(answer_later, data);
}

void free_open_menu(gpointer data) {
  auto* open = static_cast<OpenMenu*>(data);
  open->answer();
  delete open;
}

struct EventFree {
  void operator()(GdkEvent* event) const { gdk_event_free(event); }
};

// The request comes from the page, not from a GDK event being dispatched, so GTK has no trigger
// event: without one it will not place the menu at all, and with a zero time a button release
// right after the menu opens counts as a click outside that closes it. Stand in for the right
// press with one at the pointer's place in our window, stamped with the server's time now.
void popup_at_pointer(GtkMenu* menu, GtkWindow* owner) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(owner));
  if (window == nullptr || !platform::is_x11_window(window)) return;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
  if (pointer == nullptr) return;
  std::unique_ptr<GdkEvent, EventFree> trigger(gdk_event_new(GDK_BUTTON_PRESS));
  auto& press = trigger->button;
  press.window = GDK_WINDOW(g_object_ref(window));  // released by gdk_event_free
  press.send_event = TRUE;
  press.time = platform::server_time(window);
  press.button = GDK_BUTTON_SECONDARY;
  gdk_window_get_device_position_double(window, pointer, &press.x, &press.y, nullptr);
  gdk_device_get_position_double(pointer, nullptr, &press.x_root, &press.y_root);
  gdk_event_set_device(trigger.get(), pointer);
  gtk_menu_popup_at_pointer(menu, trigger.get());
}

// Opened from the keyboard: no press to stand in for, and no release that could close it.
void popup_below(GtkMenu* menu, GtkWindow* owner, const OutlineRect& anchor) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(owner));
  if (window == nullptr) return;
  const GdkRectangle rect{anchor.x, anchor.y, anchor.width, anchor.height};
  gtk_menu_popup_at_rect(menu, window, &rect, GDK_GRAVITY_SOUTH, GDK_GRAVITY_NORTH, nullptr);
}

}  // namespace

void PopupMenuService::show(std::string_view window_label, MenuRequest request,
                            std::function<void(std::optional<std::string>)> closed) {
  WebWindow* owner = app_.find_window(window_label);
  if (owner == nullptr) {
    closed(std::nullopt);
    return;
  }
  auto open = std::make_unique<OpenMenu>(std::move(closed));
  GtkWidget* menu = gtk_menu_new();
  open->menu = menu;
  for (const auto& entry : request.entries) {
    GtkWidget* widget =
        entry.separator ? gtk_separator_menu_item_new() : gtk_menu_item_new_with_label(entry.text.c_str());
    if (!entry.separator) {
      g_object_set_data_full(G_OBJECT(widget), "ombrel-id", g_strdup(entry.id.c_str()), g_free);
      gtk_widget_set_sensitive(widget, entry.enabled);
      g_signal_connect(widget, "activate", G_CALLBACK(on_item_activate), open.get());
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
  }
  gtk_widget_show_all(menu);
  gtk_menu_attach_to_widget(GTK_MENU(menu), GTK_WIDGET(owner->gtk_window()), nullptr);
  g_signal_connect(menu, "deactivate", G_CALLBACK(on_deactivate), open.get());
  // The menu owns its state from here: destroying it answers (nullopt if nothing was chosen) and frees it.
  auto* state = open.release();
  g_object_set_data_full(G_OBJECT(menu), "ombrel-open-menu", state, free_open_menu);
  if (request.anchor) {
    popup_below(GTK_MENU(menu), owner->gtk_window(), *request.anchor);
  } else {
    popup_at_pointer(GTK_MENU(menu), owner->gtk_window());
  }
  // A menu that could not be shown (no pointer grab) closes at once, answering nullopt.
  if (!gtk_widget_get_visible(menu) && !state->closing) {
    state->closing = true;
    gtk_widget_destroy(menu);
  }
}

}  // namespace ombrel::shell
