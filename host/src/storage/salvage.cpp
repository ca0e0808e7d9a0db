/*
 * Rebuilds in one connection what still reads from another: the schema is listed first, then each
 * object is created from its stored SQL and, for a table, its rows are copied one by one. Errors
 * are not reported; a step that fails is passed over and the work goes on, so the row count is
 * what tells the caller how much was copied.
 */
#include "storage/salvage.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ombrel {

namespace {

struct Finalize {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

Statement prepare(sqlite3* db, const std::string& query) {
  // Stays null when the query does not compile, so callers test the result before stepping it.
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, query.c_str(), -1, &raw, nullptr);
  return Statement(raw);
}

std::string quoted(const std::string& name) {
  std::string out = "\"";
  // A quote inside a name is doubled: a"b becomes "a""b".
  for (const char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + '"';
}

struct SchemaEntry {
  std::string type;
  std::string name;
  std::string sql;
};

// Tables before indexes, so that each index finds its table.
std::vector<SchemaEntry> read_schema(sqlite3* db) {
  std::vector<SchemaEntry> entries;
  // Indexes SQLite makes itself for constraints have no SQL and come back with their table.
  const Statement statement =
      prepare(db,
              "SELECT type, name, sql FROM sqlite_schema WHERE type IN ('table', 'index') "
              "AND sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
              "ORDER BY type = 'index'");
  if (!statement) return entries;
  while (sqlite3_step(statement.get()) == SQLITE_ROW) {
    const auto text = [&](int column) {
      const auto* value = sqlite3_column_text(statement.get(), column);
      return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    entries.push_back({text(0), text(1), text(2)});
  }
  return entries;
}

std::size_t copy_table(sqlite3* from, sqlite3* to, const std::string& table) {
  const Statement read = prepare(from, "SELECT * FROM " + quoted(table));
  if (!read) return 0;
  const int columns = sqlite3_column_count(read.get());
  std::string insert = "INSERT INTO " + quoted(table) + " VALUES (";
  for (int column = 0; column < columns; ++column) insert += column == 0 ? "?" : ", ?";
  const Statement write = prepare(to, insert + ')');
  if (!write) return 0;
  std::size_t copied = 0;
  while (sqlite3_step(read.get()) == SQLITE_ROW) {
    for (int column = 0; column < columns; ++column) {
      // Parameters count from 1, columns from 0.
      sqlite3_bind_value(write.get(), column + 1, sqlite3_column_value(read.get(), column));
    }
    // A row the new table refuses is skipped and not counted; the reset readies the statement for
    // the next binding.
    if (sqlite3_step(write.get()) == SQLITE_DONE) ++copied;
    sqlite3_reset(write.get());
  }
  return copied;
}

}  // namespace

std::size_t copy_readable_rows(sqlite3* from, sqlite3* to) {
  const std::vector<SchemaEntry> schema = read_schema(from);
  std::size_t copied = 0;
  // One transaction around the whole copy spares a commit for every row.
  sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr);
  for (const SchemaEntry& entry : schema) {
    if (sqlite3_exec(to, entry.sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) continue;
    if (entry.type == "table") copied += copy_table(from, to, entry.name);
  }
  sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr);
  return copied;
}

}  // namespace ombrel
