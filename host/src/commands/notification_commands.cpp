#include "commands/notification_commands.hpp"

#include <utility>

namespace ombrel {

namespace {

struct Notice {
  std::string title;
  std::string body;
};

Result<Notice> decode_notice(const ArgReader& args) {
  auto title = args.text("title");
  if (!title) return title.error();
  auto body = args.text("body");
  if (!body) return body.error();
  return Notice{std::move(*title), std::move(*body)};
}

}  // namespace

void add_notification_commands(CommandRegistry& registry, NotificationPort& port) {
  // There is no prompt on this platform: permission is granted exactly when a server answers, and a request
  // is never left undecided.
  registry.add("shell:notification.is_permission_granted", no_args, [&port](NoArgs, CommandCall& call) {
    port.server_answers([reply = call.reply](bool granted) { reply.resolve(granted); });
  });
  registry.add("shell:notification.request_permission", no_args, [&port](NoArgs, CommandCall& call) {
    port.server_answers(
        [reply = call.reply](bool granted) { reply.resolve(granted ? "granted" : "denied"); });
  });
  registry.add("shell:notification.notify", decode_notice, [&port](Notice notice, CommandCall& call) {
    port.post(std::move(notice.title), std::move(notice.body),
              [reply = call.reply] { reply.resolve(nullptr); });
  });
}

}  // namespace ombrel
