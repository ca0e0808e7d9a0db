/*
 * Carries out decoded database requests. A load opens the one permitted file and keeps its
 * connection in `open_`; select and execute look the connection up there, so they answer not_found
 * until a load has succeeded. Nothing here locks, so calls must come one at a time, as they do
 * from the service's worker thread.
 */
#include "storage/sql_requests.hpp"

#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include "storage/damaged_database.hpp"

namespace ombrel {

namespace {

std::string json_text(const Json& value) {
  // Invalid UTF-8 is replaced rather than making dump throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The moment in UTC, as 20261216-171502: sorts by time and is safe in a file name.
std::string file_stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return std::string(text, length);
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
  // A repeated load answers the same text and leaves early, so a file already in use is never
  // checked or moved.
  if (find(connection) != nullptr) return json_text(Json(connection));
  if (!config_dir_) return Error{ErrorKind::storage, "no configuration folder for " + connection};

  std::error_code error;
  std::filesystem::create_directories(*config_dir_, error);
  if (error) {
    return Error{ErrorKind::storage, "cannot create " + config_dir_->string() + ": " + error.message()};
  }
  const auto file = *config_dir_ / std::string(kDatabaseFile);
  const auto aside = set_aside_if_damaged(file, file_stamp());
  if (!aside) return aside.error();
  // The outer Result succeeded; the inner optional is empty when nothing was moved. Reporting
  // before the open means the move is told even if the open then fails.
  if (*aside && on_set_aside_) on_set_aside_(**aside);
  auto opened = SqlDatabase::open(file);
  if (!opened) return opened.error();
  // Stored only after a successful open, so a failed load can be tried again.
  open_.emplace(connection, std::move(*opened));
  return json_text(Json(connection));
}

SqlDatabase* SqlRequests::find(const std::string& connection) {
  const auto found = open_.find(connection);
  return found == open_.end() ? nullptr : &found->second;
}

}  // namespace ombrel
