#pragma once
// The page's three SQL operations on decoded requests. Only the connection text "sqlite:ombrel.db" opens
// anything: a page cannot name another file on disk. Before each request the file is looked at: a file
// that became damaged is moved aside and what can still be read goes into a fresh one; a connection opened
// only for reading, or opened while the files were otherwise writable, is opened again.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "commands/sql_commands.hpp"
#include "core/result.hpp"
#include "storage/sql_database.hpp"

namespace ombrel {

inline constexpr std::string_view kDatabaseConnection = "sqlite:ombrel.db";
inline constexpr std::string_view kDatabaseFile = "ombrel.db";

// Told the new name of a database file that failed its header check and was moved aside (a fresh one
// starts in its place); called on the thread that runs the requests.
using SetAsideReport = std::function<void(const std::filesystem::path& kept_as)>;

class SqlRequests {
 public:
  // `config_dir`: the application's configuration folder (nullopt: it could not be resolved).
  explicit SqlRequests(std::optional<std::filesystem::path> config_dir, SetAsideReport on_set_aside = {})
      : config_dir_(std::move(config_dir)), on_set_aside_(std::move(on_set_aside)) {}
  // A file damaged since the last request is set aside here too, before the log could reach it.
  ~SqlRequests();
  SqlRequests(const SqlRequests&) = delete;
  SqlRequests& operator=(const SqlRequests&) = delete;

  // The reply's JSON text: load answers the connection text, execute {"rowsAffected", "lastInsertId"},
  // select the rows.
  Result<std::string> run(const SqlRequest& request);

 private:
  Result<std::string> load(const std::string& connection);
  // The connection, fit for the next request.
  Result<SqlDatabase*> usable();
  Result<void> replace_damaged();

  std::optional<std::filesystem::path> config_dir_;
  SetAsideReport on_set_aside_;
  std::optional<std::filesystem::path> file_;  // once loaded
  std::optional<SqlDatabase> database_;        // empty while no way to open it is left
};

}  // namespace ombrel
