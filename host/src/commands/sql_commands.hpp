#pragma once
// The page's database: shell:sql.load, shell:sql.execute and shell:sql.select.

#include <functional>
#include <string>

#include "commands/command_registry.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

namespace ombrel {

struct SqlRequest {
  enum class Operation { load, execute, select };
  Operation operation;
  std::string connection;  // the page's connection text, e.g. "sqlite:ombrel.db"
  std::string query;       // empty for load
  Json values;             // a list, bound to $1, $2, ...; empty for load
};

class SqlPort {
 public:
  virtual ~SqlPort() = default;
  // Runs `request` after every request before it; `done` gets the reply's JSON text, from any thread.
  virtual void run(SqlRequest request, std::function<void(Result<std::string>)> done) = 0;
};

void add_sql_commands(CommandRegistry& registry, SqlPort& port);

}  // namespace ombrel
