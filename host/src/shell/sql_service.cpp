#include "shell/sql_service.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "services/config_paths.hpp"
#include "shell/main_thread.hpp"

namespace ombrel::shell {

namespace {

constexpr std::string_view kPrefix = "shell:sql.";

}  // namespace

SqlService::SqlService() : requests_(std::make_unique<SqlRequests>(app_config_dir(process_env()))) {}

bool SqlService::handle(WebWindow&, const PageMessage& message, MessageReply& reply) {
  if (!message.command.starts_with(kPrefix)) return false;
  std::string operation = message.command.substr(kPrefix.size());
  if (operation != "load" && operation != "execute" && operation != "select") return false;

  // The reply may only be touched on the main thread; the worker carries it without using it
  // and hands it back with the outcome.
  auto pending = std::make_shared<MessageReply>(std::move(reply));
  worker_.post([requests = requests_.get(), operation = std::move(operation), command = message.command,
                args = message.args, pending = std::move(pending)]() mutable {
    SqlOutcome outcome = requests->handle(operation, command, args);
    post_to_main([pending = std::move(pending), outcome = std::move(outcome)] {
      if (outcome.ok) {
        pending->resolve_json(outcome.json);
      } else {
        pending->reject(outcome.error);
      }
    });
  });
  return true;
}

}  // namespace ombrel::shell
