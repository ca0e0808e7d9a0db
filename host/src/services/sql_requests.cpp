/*
 * Answers the page's SQL messages by reading their JSON arguments and running them on a database
 * kept in open_. The flow starts in handle, which passes a load on to load and otherwise looks the
 * connection up with find before running the statement. A load must therefore have succeeded
 * before execute or select can reach that connection. Failures come back as outcomes with a
 * message.
 */
#include "services/sql_requests.hpp"

#include <system_error>
#include <variant>

#include "commands/command_args.hpp"

namespace ombrel {

SqlOutcome SqlRequests::handle(std::string_view operation, std::string_view command_name, const Json& args) {
  ArgReader reader(command_name, args);
  const auto connection = reader.text("db");
  if (!connection) return SqlOutcome::failure(reader.error());
  if (operation == "load") return load(*connection);

  const auto query = reader.text("query");
  if (!query) return SqlOutcome::failure(reader.error());
  // A statement without placeholders may leave the list out.
  static const Json no_values = Json::array();
  // Points at the shared empty list or into args, so the list is not copied here. Only a missing
  // key counts as empty: an explicit null is not an array and is refused.
  const Json* values = &no_values;
  if (args.contains("values")) {
    values = &args.at("values");
    if (!values->is_array()) {
      return SqlOutcome::failure("invalid args for command " + std::string(command_name) +
                                 ": values must be a list");
    }
  }
  SqlDatabase* database = find(*connection);
  if (database == nullptr) return SqlOutcome::failure("database not loaded: " + *connection);
  if (operation == "execute") return database->execute(*query, *values);
  if (operation == "select") return database->select(*query, *values);
  // Reached only once the arguments and the connection have passed, so an unknown operation on an
  // unloaded database is reported as not loaded.
  return SqlOutcome::failure("unknown command: " + std::string(command_name));
}

SqlOutcome SqlRequests::load(const std::string& connection) {
  if (connection != kDatabaseConnection) {
    return SqlOutcome::failure("refused database \"" + connection + "\": only \"" +
                               std::string(kDatabaseConnection) + "\" can be opened");
  }
  // Loading again keeps the open database and gives the same answer as the first time.
  if (find(connection) != nullptr) return SqlOutcome::success(Json(connection));
  if (!config_dir_) return SqlOutcome::failure("no configuration folder for " + connection);

  std::error_code error;
  std::filesystem::create_directories(*config_dir_, error);
  if (error) return SqlOutcome::failure("cannot create " + config_dir_->string() + ": " + error.message());
  auto opened = SqlDatabase::open(*config_dir_ / std::string(kDatabaseFile));
  if (auto* message = std::get_if<std::string>(&opened)) return SqlOutcome::failure(std::move(*message));
  // The connection is known to be absent here, so emplace does insert. Map entries stay in place,
  // which keeps the pointers from find valid.
  open_.emplace(connection, std::move(std::get<SqlDatabase>(opened)));
  return SqlOutcome::success(Json(connection));
}

SqlDatabase* SqlRequests::find(const std::string& connection) {
  const auto found = open_.find(connection);
  return found == open_.end() ? nullptr : &found->second;
}

}  // namespace ombrel
