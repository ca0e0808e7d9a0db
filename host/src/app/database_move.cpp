#include "app/database_move.hpp"

#include <sqlite3.h>

#include <memory>
#include <system_error>

namespace ombrel {

namespace fs = std::filesystem;

namespace {

struct CloseDatabase {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

Database open_database(const fs::path& file, int flags) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  Database db(raw);
  if (opened != SQLITE_OK) db.reset();
  return db;
}

// Through SQLite rather than as bytes: a database left in WAL mode keeps its newest transactions in the
// -wal file, and a reader sees them. Read-only, so the old files are neither checkpointed nor changed.
bool copy_database(const fs::path& source, const fs::path& target) {
  const Database from = open_database(source, SQLITE_OPEN_READONLY);
  const Database to = open_database(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!from || !to) return false;
  // An interrupted copy is thrown away whole, so it needs no rollback journal (and leaves none behind).
  if (sqlite3_exec(to.get(), "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
  if (backup == nullptr) return false;
  const int stepped = sqlite3_backup_step(backup, -1);
  return sqlite3_backup_finish(backup) == SQLITE_OK && stepped == SQLITE_DONE;
}

}  // namespace

void move_database_once(const std::optional<fs::path>& app_config_dir,
                        const std::optional<fs::path>& user_config_dir) {
  std::error_code error;
  if (!app_config_dir) return;
  const fs::path target = *app_config_dir / "ombrel.db";
  // A file we cannot even look at is treated as present: never risk replacing a database.
  if (fs::exists(target, error) || error) return;
  if (!user_config_dir) return;
  const fs::path source = *user_config_dir / "ombrel" / "ombrel.db";
  if (!fs::exists(source, error) || error) return;

  fs::create_directories(*app_config_dir, error);
  if (error) return;
  // Through a temporary name, so an interrupted copy never leaves a half database under the real name.
  const fs::path partial = *app_config_dir / "ombrel.db.copying";
  fs::remove(partial, error);  // what an interrupted copy left
  if (!copy_database(source, partial)) {
    fs::remove(partial, error);
    return;
  }
  fs::rename(partial, target, error);
  if (error) fs::remove(partial, error);
}

}  // namespace ombrel
