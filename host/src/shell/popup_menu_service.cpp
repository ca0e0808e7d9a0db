#include "shell/popup_menu_service.hpp"

#include <gtk/gtk.h>
#include <gdk/gdkx.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/json.hpp"

namespace ombrel::shell {
namespace {

constexpr std::string_view kCommand = "shell:popup_menu.show";

struct Entry {
  bool separator = false;
  std::string id;
  std::string text;
  bool enabled = true;
};

// Items are {id, text, enabled} or {separator: true}; anything else names the bad element.
std::optional<std::vector<Entry>> read_items(const Json& args, std::string& error) {
  const auto fail = [&](const std::string& problem) {
    error = "invalid args for command " + std::string(kCommand) + ": " + problem;
    return std::nullopt;
  };
  if (!args.is_object() || !args.contains("items") || !args["items"].is_array()) return fail("items must be an array");
  std::vector<Entry> entries;
  std::size_t index = 0;
  for (const auto& item : args["items"]) {
    const auto where = "items[" + std::to_string(index++) + "]";
    if (!item.is_object()) return fail(where + " must be an object");
    if (item.contains("separator") && item["separator"] == true) {
      entries.push_back(Entry{.separator = true, .id = {}, .text = {}, .enabled = true});
      continue;
    }
    if (!item.contains("id") || !item["id"].is_string()) return fail(where + ".id must be a string");
    if (!item.contains("text") || !item["text"].is_string()) return fail(where + ".text must be a string");
    const bool enabled = !item.contains("enabled") || item["enabled"] != false;
    entries.push_back(Entry{.separator = false,
                            .id = item["id"].get<std::string>(),
                            .text = item["text"].get<std::string>(),
                            .enabled = enabled});
  }
  return entries;
}

// One open menu: owns the pending reply until the menu closes, and is freed with the menu.
struct OpenMenu {
  explicit OpenMenu(MessageReply r) : reply(std::move(r)) {}
  MessageReply reply;
  std::optional<std::string> chosen;
  bool answered = false;
  bool closing = false;
  GtkWidget* menu = nullptr;

  void answer() {
    if (answered) return;
    answered = true;
    if (chosen) reply.resolve_json(Json(*chosen).dump());
    else reply.resolve_json("null");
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
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
  if (pointer == nullptr) return;
  std::unique_ptr<GdkEvent, EventFree> trigger(gdk_event_new(GDK_BUTTON_PRESS));
  auto& press = trigger->button;
  press.window = GDK_WINDOW(g_object_ref(window));  // released by gdk_event_free
  press.send_event = TRUE;
  press.time = gdk_x11_get_server_time(window);
  press.button = GDK_BUTTON_SECONDARY;
  gdk_window_get_device_position_double(window, pointer, &press.x, &press.y, nullptr);
  gdk_device_get_position_double(pointer, nullptr, &press.x_root, &press.y_root);
  gdk_event_set_device(trigger.get(), pointer);
  gtk_menu_popup_at_pointer(menu, trigger.get());
}

}  // namespace

bool PopupMenuService::handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) {
  if (message.command != kCommand) return false;
  std::string error;
  const auto entries = read_items(message.args, error);
  if (!entries) {
    reply.reject(error);
    return true;
  }

  auto open = std::make_unique<OpenMenu>(std::move(reply));
  GtkWidget* menu = gtk_menu_new();
  open->menu = menu;
  for (const auto& entry : *entries) {
    GtkWidget* widget = entry.separator ? gtk_separator_menu_item_new() : gtk_menu_item_new_with_label(entry.text.c_str());
    if (!entry.separator) {
      g_object_set_data_full(G_OBJECT(widget), "ombrel-id", g_strdup(entry.id.c_str()), g_free);
      gtk_widget_set_sensitive(widget, entry.enabled);
      g_signal_connect(widget, "activate", G_CALLBACK(on_item_activate), open.get());
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
  }
  gtk_widget_show_all(menu);
  gtk_menu_attach_to_widget(GTK_MENU(menu), GTK_WIDGET(sender.gtk_window()), nullptr);
  g_signal_connect(menu, "deactivate", G_CALLBACK(on_deactivate), open.get());
  // The menu owns its state from here: destroying it answers (null if nothing was chosen) and frees it.
  auto* state = open.release();
  g_object_set_data_full(G_OBJECT(menu), "ombrel-open-menu", state, free_open_menu);
  popup_at_pointer(GTK_MENU(menu), sender.gtk_window());
  // A menu that could not be shown (no pointer grab) closes at once, answering null.
  if (!gtk_widget_get_visible(menu) && !state->closing) {
    state->closing = true;
    gtk_widget_destroy(menu);
  }
  return true;
}

}  // namespace ombrel::shell
