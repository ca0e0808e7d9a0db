/*
 * Decodes the page's database calls into one request type and passes them to the port, whose
 * callback later answers with ready JSON text or an error. The three commands share one handler
 * and differ only in the operation their decoder is built for.
 */
#include "commands/sql_commands.hpp"

#include <utility>

namespace ombrel {

namespace {

using Operation = SqlRequest::Operation;

template <Operation operation>
Result<SqlRequest> decode_sql(const ArgReader& args) {
  auto connection = args.text("db");
  if (!connection) return connection.error();
  // Load needs only the connection, so it returns before the query is read and does not fail for
  // lack of one.
  if constexpr (operation == Operation::load) {
    return SqlRequest{operation, std::move(*connection), {}, Json::array()};
  }
  auto query = args.text("query");
  if (!query) return query.error();
  // A statement without placeholders may leave the list out.
  const Json* values = args.find("values");
  if (values != nullptr && !values->is_array()) return args.invalid("values must be a list");
  return SqlRequest{operation, std::move(*connection), std::move(*query),
                    values != nullptr ? *values : Json::array()};
}

void run(SqlPort& port, SqlRequest request, CommandCall& call) {
  // The reply is copied into the callback, which may run on another thread after the call itself
  // is gone.
  port.run(std::move(request), [reply = call.reply](Result<std::string> json_text) {
    if (json_text) {
      reply.resolve_text(std::move(*json_text));
    } else {
      reply.reject(json_text.error());
    }
  });
}

}  // namespace

void add_sql_commands(CommandRegistry& registry, SqlPort& port) {
  // Each add gets its own copy of this handler, but all of them refer to the same port, which must
  // outlive the registry.
  const auto handle = [&port](SqlRequest request, CommandCall& call) { run(port, std::move(request), call); };
  registry.add("shell:sql.load", decode_sql<Operation::load>, handle);
  registry.add("shell:sql.execute", decode_sql<Operation::execute>, handle);
  registry.add("shell:sql.select", decode_sql<Operation::select>, handle);
}

}  // namespace ombrel
