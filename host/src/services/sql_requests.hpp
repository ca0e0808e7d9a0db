#pragma once
// The page's three SQL operations, "load", "execute" and "select", with their arguments read
// from JSON. Only the connection text "sqlite:ombrel.db" opens anything: a page cannot name
// another file on disk.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/json.hpp"
#include "services/sql_database.hpp"

namespace ombrel {

inline constexpr std::string_view kDatabaseConnection = "sqlite:ombrel.db";
inline constexpr std::string_view kDatabaseFile = "ombrel.db";

class SqlRequests {
 public:
  // `config_dir`: the application's configuration folder (nullopt: it could not be resolved).
  explicit SqlRequests(std::optional<std::filesystem::path> config_dir) : config_dir_(std::move(config_dir)) {}

  // `operation` is "load", "execute" or "select"; `args` the message's arguments. The error texts
  // name the command as `command_name` (the name the page used).
  SqlOutcome handle(std::string_view operation, std::string_view command_name, const Json& args);

 private:
  SqlOutcome load(const std::string& connection);
  SqlDatabase* find(const std::string& connection);

  std::optional<std::filesystem::path> config_dir_;
  std::map<std::string, SqlDatabase, std::less<>> open_;
};

}  // namespace ombrel
