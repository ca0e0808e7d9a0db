#include "storage/sql_requests.hpp"

#include <system_error>
#include <utility>

namespace ombrel {

namespace {

std::string json_text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

Result<std::string> SqlRequests::run(const SqlRequest& request) {
  if (request.operation == SqlRequest::Operation::load) return load(request.connection);
  SqlDatabase* database = find(request.connection);
  if (database == nullptr) return Error{ErrorKind::not_found, "database not loaded: " + request.connection};
  if (request.operation == SqlRequest::Operation::select)
    return database->select(request.query, request.values);
  return database->execute(request.query, request.values);
}

Result<std::string> SqlRequests::load(const std::string& connection) {
  if (connection != kDatabaseConnection) {
    return Error{ErrorKind::invalid_argument, "refused database \"" + connection + "\": only \"" +
                                                  std::string(kDatabaseConnection) + "\" can be opened"};
  }
  if (find(connection) != nullptr) return json_text(Json(connection));
  if (!config_dir_) return Error{ErrorKind::storage, "no configuration folder for " + connection};

  std::error_code error;
  std::filesystem::create_directories(*config_dir_, error);
  if (error) {
    return Error{ErrorKind::storage, "cannot create " + config_dir_->string() + ": " + error.message()};
  }
  auto opened = SqlDatabase::open(*config_dir_ / std::string(kDatabaseFile));
  if (!opened) return opened.error();
  open_.emplace(connection, std::move(*opened));
  return json_text(Json(connection));
}

SqlDatabase* SqlRequests::find(const std::string& connection) {
  const auto found = open_.find(connection);
  return found == open_.end() ? nullptr : &found->second;
}

}  // namespace ombrel
