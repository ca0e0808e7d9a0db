#include "shell/desktop/notification_service.hpp"

#include <gtk/gtk.h>
#include <libnotify/notify.h>

#include <string>
#include <utility>

#include "core/app_config.hpp"
#include "platform/glib_handles.hpp"
#include "shell/runtime/app_icon_pixbuf.hpp"

namespace ombrel::shell {

namespace {

constexpr char kAppName[] = "Ombrel";
constexpr int kImageSize = 64;

}  // namespace

// libnotify's bus proxy delivers its signals to the context that was thread-default where it was
// made. A private context on the worker keeps every libnotify object on that one thread; it is
// drained after each job so queued signals do not pile up.
struct NotificationService::Link {
  GMainContext* context = nullptr;
  // The installed icon's name when the desktop's icon theme knows it; otherwise (run from the build tree) the
  // picture itself, which every server shows without looking anything up.
  std::string icon_name;
  platform::GObjectPtr<GdkPixbuf> image;

  void open() {
    context = g_main_context_new();
    g_main_context_push_thread_default(context);
    notify_init(kAppName);
  }

  void close() {
    if (context == nullptr) return;
    notify_uninit();
    drain();
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    context = nullptr;
  }

  void drain() const {
    while (g_main_context_iteration(context, FALSE)) {
    }
  }

  // A server that answers GetServerInformation is there to show what we post.
  bool server_answers() const {
    const bool answered = notify_get_server_info(nullptr, nullptr, nullptr, nullptr);
    drain();
    return answered;
  }

  // A server that renders markup in bodies reads `<`, `&` and `>` as markup: our texts are plain, so
  // they are escaped for it (and left as they are for a server that shows bodies as text).
  bool server_reads_markup() const {
    GList* caps = notify_get_server_caps();
    bool markup = false;
    for (GList* cap = caps; cap != nullptr; cap = cap->next) {
      if (g_strcmp0(static_cast<const char*>(cap->data), "body-markup") == 0) markup = true;
    }
    g_list_free_full(caps, g_free);
    drain();
    return markup;
  }

  // Failures (no server, a refused call) are swallowed: a notification is never essential.
  void post(const std::string& title, const std::string& body) const {
    platform::GCharPtr escaped(server_reads_markup() ? g_markup_escape_text(body.c_str(), -1)
                                                     : g_strdup(body.c_str()));
    // The desktop entry lets servers group and configure us.
    const std::string app_id{app_identifier};
    platform::GObjectPtr<NotifyNotification> notification(
        notify_notification_new(title.c_str(), escaped.get(), icon_name.c_str()));
    if (notification) {
      if (image) notify_notification_set_image_from_pixbuf(notification.get(), image.get());
      notify_notification_set_hint_string(notification.get(), "desktop-entry", app_id.c_str());
      platform::ErrorSlot error;
      notify_notification_show(notification.get(), error.out());
    }
    drain();
  }
};

NotificationService::NotificationService() : link_(std::make_unique<Link>()) {
  // GTK's icon theme is the main thread's: asked here, before the worker sees the link.
  const std::string app_id{app_identifier};
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), app_id.c_str()) != FALSE) {
    link_->icon_name = app_id;
  } else {
    link_->image = app_icon_pixbuf(kImageSize);
  }
  worker_.post([link = link_.get()] { link->open(); });
}

NotificationService::~NotificationService() {
  worker_.post([link = link_.get()] { link->close(); });
}

void NotificationService::server_answers(std::function<void(bool)> answer) {
  worker_.post([link = link_.get(), answer = std::move(answer)] { answer(link->server_answers()); });
}

void NotificationService::post(std::string title, std::string body, std::function<void()> done) {
  worker_.post(
      [link = link_.get(), title = std::move(title), body = std::move(body), done = std::move(done)] {
        link->post(title, body);
        done();
      });
}

}  // namespace ombrel::shell
