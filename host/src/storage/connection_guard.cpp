#include "storage/connection_guard.hpp"

#include <array>

namespace ombrel {

namespace {

// The pragmas a statement may run: those that only report. The ones taking a table or index name
// report on it; every other one may be read but never set.
struct ReadablePragma {
  const char* name;
  bool takes_a_name;
};
constexpr std::array<ReadablePragma, 16> kReadablePragmas{{
    {"table_info", true},
    {"table_xinfo", true},
    {"table_list", true},
    {"index_list", true},
    {"index_info", true},
    {"index_xinfo", true},
    {"foreign_key_list", true},
    {"integrity_check", false},
    {"quick_check", false},
    {"journal_mode", false},
    {"synchronous", false},
    {"user_version", false},
    {"page_count", false},
    {"page_size", false},
    {"freelist_count", false},
    {"data_version", false},
}};

bool readable_pragma(const char* name, const char* argument) {
  if (name == nullptr) return false;
  for (const ReadablePragma& pragma : kReadablePragmas) {
    if (sqlite3_stricmp(name, pragma.name) == 0) return argument == nullptr || pragma.takes_a_name;
  }
  return false;
}

int authorize(void*, int action, const char* first, const char* second, const char*, const char*) {
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      return SQLITE_DENY;
    case SQLITE_PRAGMA:
      return readable_pragma(first, second) ? SQLITE_OK : SQLITE_DENY;
    default:
      return SQLITE_OK;
  }
}

}  // namespace

Result<void> guard_connection(sqlite3* db) {
  // No second file: ATTACH and VACUUM INTO both attach one.
  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
  // Defensive mode keeps statements off the schema's own storage (writable_schema, shadow tables).
  const bool guarded = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) == SQLITE_OK &&
                       sqlite3_enable_load_extension(db, 0) == SQLITE_OK &&
                       sqlite3_set_authorizer(db, &authorize, nullptr) == SQLITE_OK;
  if (guarded) return {};
  return Error{ErrorKind::storage, sqlite3_errmsg(db)};
}

Result<void> roll_back_open_transaction(sqlite3* db, Result<void> ran) {
  if (sqlite3_get_autocommit(db) != 0) return ran;
  // Left open, it would hold every later write of every window, all lost when the program closes.
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if (ran) return Error{ErrorKind::storage, "a transaction was left open without COMMIT; it was rolled back"};
  return Error{ErrorKind::storage, ran.error().text + " (the open transaction was rolled back)"};
}

}  // namespace ombrel
