#include "shell/notification_service.hpp"

#include <libnotify/notify.h>

#include <string>
#include <utility>

#include "commands/command_args.hpp"
#include "platform/glib_handles.hpp"
#include "shell/main_thread.hpp"

namespace ombrel::shell {

namespace {

constexpr char kAppName[] = "Ombrel";

using PendingReply = std::shared_ptr<MessageReply>;

void answer_on_main(PendingReply pending, std::string json) {
  post_to_main([pending = std::move(pending), json = std::move(json)] { pending->resolve_json(json); });
}

}  // namespace

// libnotify's bus proxy delivers its signals to the context that was thread-default where it was
// made. A private context on the worker keeps every libnotify object on that one thread; it is
// drained after each job so queued signals do not pile up.
struct NotificationService::Link {
  GMainContext* context = nullptr;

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

  // Failures (no server, a refused call) are swallowed: a notification is never essential.
  void post(const std::string& title, const std::string& body) const {
    platform::GObjectPtr<NotifyNotification> notification(
        notify_notification_new(title.c_str(), body.c_str(), nullptr));
    if (notification) {
      platform::ErrorSlot error;
      notify_notification_show(notification.get(), error.out());
    }
    drain();
  }
};

NotificationService::NotificationService() : link_(std::make_unique<Link>()) {
  worker_.post([link = link_.get()] { link->open(); });
}

NotificationService::~NotificationService() {
  worker_.post([link = link_.get()] { link->close(); });
}

bool NotificationService::handle(WebWindow&, const PageMessage& message, MessageReply& reply) {
  const std::string& command = message.command;
  const bool asks_granted = command == "shell:notification.is_permission_granted";
  const bool requests = command == "shell:notification.request_permission";
  if (asks_granted || requests) {
    auto pending = std::make_shared<MessageReply>(std::move(reply));
    worker_.post([link = link_.get(), pending = std::move(pending), asks_granted]() mutable {
      const bool granted = link->server_answers();
      std::string json = asks_granted ? (granted ? "true" : "false") : (granted ? "\"granted\"" : "\"denied\"");
      answer_on_main(std::move(pending), std::move(json));
    });
    return true;
  }
  if (command == "shell:notification.notify") {
    ArgReader args(command, message.args);
    auto title = args.text("title");
    auto body = title ? args.text("body") : std::nullopt;
    if (!title || !body) {
      reply.reject(args.error());
      return true;
    }
    auto pending = std::make_shared<MessageReply>(std::move(reply));
    worker_.post([link = link_.get(), pending = std::move(pending), title = std::move(*title),
                  body = std::move(*body)]() mutable {
      link->post(title, body);
      answer_on_main(std::move(pending), "null");
    });
    return true;
  }
  return false;
}

}  // namespace ombrel::shell
