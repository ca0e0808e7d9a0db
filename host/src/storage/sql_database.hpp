#pragma once
// One SQLite connection and the page-facing rules for using it: `$n` placeholders bound by
// number from a JSON list, and result columns mapped to JSON values.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "core/result.hpp"

namespace ombrel {

class SqlDatabase {
 public:
  // Opens (creating if needed) the file; a file SQLite could open only for reading fails. Journal mode
  // WAL with synchronous FULL: a statement that returned is committed to the write-ahead log and synced,
  // so it outlives both a killed process and a power cut. Reads are plain reads, never a memory map: a
  // file shrunk by another program must fail a read, not kill the process with SIGBUS. The folder must
  // exist. Statements sent afterwards cannot change those settings nor reach another file
  // (connection_guard.hpp).
  static Result<SqlDatabase> open(const std::filesystem::path& file);

  // Runs every statement of `query` in turn (no transaction around them); each binds its `$n`
  // placeholders from `values`. A transaction the call leaves open is rolled back and the call fails.
  // Answers the JSON text of {"rowsAffected", "lastInsertId"}.
  Result<std::string> execute(std::string_view query, const Json& values);
  // Like execute, but answers the rows of the statements as objects, columns in result order.
  Result<std::string> select(std::string_view query, const Json& values);

 private:
  struct Close {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
  };
  explicit SqlDatabase(sqlite3* db) : db_(db) {}

  // Runs the statements, appending their result rows to `rows` as JSON objects separated by
  // commas (nullptr: rows are dropped).
  Result<void> run(std::string_view query, const Json& values, std::string* rows);

  std::unique_ptr<sqlite3, Close> db_;
};

}  // namespace ombrel
