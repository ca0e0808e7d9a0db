/*
 * Answers load, select and execute requests over one SQLite connection, opened at load and kept
 * for later requests. A load must succeed first, since that sets file_. After it, each select or
 * execute goes through usable(), which swaps a damaged file for a fresh one and reopens a
 * connection that no longer fits before the query runs. Failures travel back as Result errors.
 */
#include "storage/sql_requests.hpp"

#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include "storage/damaged_database.hpp"
#include "storage/file_access.hpp"
#include "storage/salvage.hpp"

namespace ombrel {

namespace {

// Bytes that are not valid UTF-8 become the replacement character; the default handler would throw
// instead.
std::string json_text(const Json& value) {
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

// Writable if it can be, else readable.
Result<SqlDatabase> open_file(const std::filesystem::path& file) {
  give_companions_the_database_mode(file);
  auto writable = SqlDatabase::open(file);
  if (writable) return writable;
  auto readable = SqlDatabase::open_for_reading(file);
  if (readable) return readable;
  // When both attempts fail, the error of the first one, for writing, is reported.
  return writable.error();
}

}  // namespace

SqlRequests::~SqlRequests() {
  if (database_ && database_->damaged()) {
    // Nobody is left to tell of a failure: the program is ending.
    [[maybe_unused]] const auto replaced = replace_damaged();
  }
}

Result<std::string> SqlRequests::run(const SqlRequest& request) {
  if (request.operation == SqlRequest::Operation::load) return load(request.connection);
  if (request.connection != kDatabaseConnection || !file_) {
    return Error{ErrorKind::not_found, "database not loaded: " + request.connection};
  }
  auto database = usable();
  if (!database) return database.error();
  if (request.operation == SqlRequest::Operation::select)
    return (*database)->select(request.query, request.values);
  return (*database)->execute(request.query, request.values);
}

Result<std::string> SqlRequests::load(const std::string& connection) {
  if (connection != kDatabaseConnection) {
    return Error{ErrorKind::invalid_argument, "refused database \"" + connection + "\": only \"" +
                                                  std::string(kDatabaseConnection) + "\" can be opened"};
  }
  if (file_) return json_text(Json(connection));
  if (!config_dir_) return Error{ErrorKind::storage, "no configuration folder for " + connection};

  std::error_code error;
  std::filesystem::create_directories(*config_dir_, error);
  if (error) {
    return Error{ErrorKind::storage, "cannot create " + config_dir_->string() + ": " + error.message()};
  }
  const auto file = *config_dir_ / std::string(kDatabaseFile);
  const auto aside = set_aside_if_damaged(file, file_stamp());
  if (!aside) return aside.error();
  if (*aside && on_set_aside_) on_set_aside_(**aside);
  auto opened = open_file(file);
  if (!opened) return opened.error();
  database_.emplace(std::move(*opened));
  // Set last, so a load that failed on the way leaves the database unloaded and can be tried
  // again.
  file_ = file;
  return json_text(Json(connection));
}

Result<SqlDatabase*> SqlRequests::usable() {
  if (database_ ? database_->damaged() : fails_header_check(*file_)) {
    if (auto replaced = replace_damaged(); !replaced) return replaced.error();
  }
  // Never used again: its "-shm" may be mapped for writing over a file that can no longer be written.
  if (database_ && !database_->access_unchanged()) database_.reset();
  // A read-only connection is retried on each request, so writing resumes once the file allows it.
  // If the new attempt fails, the old connection stays in use; only without one does the request
  // fail.
  if (!database_ || database_->read_only()) {
    auto reopened = open_file(*file_);
    if (reopened) {
      database_.reset();
      database_.emplace(std::move(*reopened));
    } else if (!database_) {
      return reopened.error();
    }
  }
  return &*database_;
}

Result<void> SqlRequests::replace_damaged() {
  // The move comes first, so the name is free for the fresh file, while the old connection stays
  // open for the rows to be copied from it.
  auto aside = set_aside(*file_, file_stamp());
  if (!aside) return aside.error();
  auto fresh = open_file(*file_);
  if (database_) {
    if (fresh) copy_readable_rows(database_->handle(), fresh->handle());
    // Its log belongs with the file moved aside now, and stays there as it is.
    database_->keep_log();
    database_.reset();
  }
  // Reported even when no fresh file could be opened, since the move has already happened.
  // database_ is then empty, and usable() tries to open the file on the next request.
  if (on_set_aside_) on_set_aside_(*aside);
  if (!fresh) return fresh.error();
  database_.emplace(std::move(*fresh));
  return {};
}

}  // namespace ombrel
