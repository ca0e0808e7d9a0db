/*
 * Checks the one-time copy of the database from the user's old folder into the application's own.
 * Each case builds its folders below a temporary root, plants real SQLite files with the helpers,
 * runs the move and reads the new file back through SQLite, mostly comparing the old file's bytes
 * as well. The cases go from which files exist, through failures that must pass silently and the
 * place of the copy in start-up, to an old database whose latest rows are still in its write-ahead
 * log.
 */
#include "app/database_move.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/setup_app.hpp"
#include "temp_dir.hpp"

namespace ombrel {
namespace {

namespace fs = std::filesystem;

struct CloseDatabase {
  // sqlite3_close_v2 accepts a connection that still has open statements and finishes closing once
  // they are finalized, where sqlite3_close would refuse.
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

Database open(const fs::path& file, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
  fs::create_directories(file.parent_path());
  sqlite3* raw = nullptr;
  // The result is not looked at: SQLite normally hands out a handle even when opening fails, and
  // that handle has to be closed too. The error then shows at the first statement run on it.
  sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  return Database(raw);
}

void run(sqlite3* db, const std::string& sql) {
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(db);
}

// A database holding `text` in its one table (text without quotes).
void write_database(const fs::path& file, const std::string& text) {
  // The connection is a temporary that closes at the end of this statement, so the file is
  // complete before a test copies or compares it.
  run(open(file).get(), "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('" + text + "')");
}

// The rows of that table joined by commas; nullopt when there is no such database.
std::optional<std::string> read_database(const fs::path& file) {
  // Must come before open, whose default flags would create an empty database in place of the
  // missing one.
  if (!fs::exists(file)) return std::nullopt;
  const Database db = open(file);
  sqlite3_stmt* statement = nullptr;
  // The inner query fixes the order of insertion, so rows added as "old data" and then "newest"
  // read "old data,newest". A file without the table fails here and gives nullopt as well.
  if (sqlite3_prepare_v2(db.get(), "SELECT group_concat(v, ',') FROM (SELECT v FROM t ORDER BY rowid)", -1,
                         &statement, nullptr) != SQLITE_OK) {
    return std::nullopt;
  }
  // Holds its own copy, since the text SQLite returns is gone once the statement is finalized.
  std::optional<std::string> text;
  if (sqlite3_step(statement) == SQLITE_ROW)
    text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  return text;
}

// The user's configuration folder holds the old "ombrel" folder and the application's own one.
struct Folders {
  // Members are initialized in the order they are declared, so the root has to stay first and each
  // path after the one it is built from.
  TempDir root{"ombrel-move"};
  fs::path user = root.path() / "config";
  fs::path app = user / "com.ombrel.app";
  fs::path old_file = user / "ombrel" / "ombrel.db";
  fs::path new_file = app / "ombrel.db";
};

TEST(DatabaseMove, CopiesTheOldFileOnlyWhenTheNewOneIsMissing) {
  struct Case {
    const char* name;
    std::optional<std::string> old_db;
    std::optional<std::string> new_db;
    std::optional<std::string> expected_new;  // nullopt: no file (and no folder) afterwards
  };
  const Case cases[] = {
      {"only the old file", "old data", std::nullopt, "old data"},
      {"both files", "old data", "new data", "new data"},
      {"neither file", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    Folders f;
    if (c.old_db) write_database(f.old_file, *c.old_db);
    if (c.new_db) write_database(f.new_file, *c.new_db);
    // Taken after the helpers have closed their connections, so a later difference can only come
    // from the move.
    const auto old_bytes = read_file(f.old_file);

    move_database_once(f.app, f.user);

    EXPECT_EQ(read_database(f.new_file), c.expected_new) << c.name;
    EXPECT_EQ(read_file(f.old_file), old_bytes) << c.name << ": the old file stays as it was";
    EXPECT_FALSE(fs::exists(f.app / "ombrel.db-wal")) << c.name;
    EXPECT_FALSE(fs::exists(f.app / "ombrel.db-journal")) << c.name;
    if (!c.expected_new) {
      EXPECT_FALSE(fs::exists(f.app)) << c.name << ": no folder is created";
    }
    if (fs::exists(f.app)) {
      for (const auto& entry : fs::directory_iterator(f.app)) {
        EXPECT_EQ(entry.path().filename(), "ombrel.db") << c.name << ": nothing else is left in the folder";
      }
    }
  }
}

TEST(DatabaseMove, IgnoresEveryFailure) {
  struct Case {
    const char* name;
    // Runs after a good old database has been written, so each row spoils just one thing in a
    // setup that would otherwise be copied.
    void (*arrange)(Folders&);
    bool app_resolved;
    bool user_resolved;
  };
  const Case cases[] = {
      {"application folder unresolved", [](Folders&) {}, false, true},
      {"user folder unresolved", [](Folders&) {}, true, false},
      // The application "folder" is a file, so it cannot be created.
      {"folder cannot be created", [](Folders& f) { write_file(f.app, "not a folder"); }, true, true},
      // The old "file" is a folder, so it cannot be copied.
      {"copy fails",
       [](Folders& f) {
         fs::remove(f.old_file);
         fs::create_directories(f.old_file);
       },
       true, true},
      {"old file is no database", [](Folders& f) { write_file(f.old_file, "not a database"); }, true, true},
  };
  for (const auto& c : cases) {
    Folders f;
    write_database(f.old_file, "old data");
    c.arrange(f);
    // An unresolved folder is passed as nullopt, which must be taken as quietly as an error on
    // disk.
    move_database_once(c.app_resolved ? std::optional(f.app) : std::nullopt,
                       c.user_resolved ? std::optional(f.user) : std::nullopt);
    EXPECT_FALSE(fs::is_regular_file(f.new_file)) << c.name;
    // In one row the application's path is a plain file, and in others the folder may not exist at
    // all; there is nothing to list then.
    if (fs::is_directory(f.app)) {
      EXPECT_TRUE(fs::is_empty(f.app)) << c.name << ": no partial copy is left";
    }
  }
}

// Start-up runs the copy before it looks for the main window, with the platform's folders.
class FolderPlatform : public StartupPort {
 public:
  // Keeps a reference, so the folders must outlive the platform; the test declares them first.
  explicit FolderPlatform(const Folders& folders) : folders_(folders) {}
  // This answer is what ends start-up with the "main window" error.
  bool has_window(std::string_view) override { return false; }
  std::optional<MonitorInfo> primary_monitor() override { return std::nullopt; }
  bool move_window(std::string_view, int, int) override { return false; }
  bool set_ignore_pointer(std::string_view, bool) override { return false; }
  // Start-up stops at the missing main window, before any of these.
  void setup_notch_panel(std::string_view) override {}
  bool start_hover_watcher(std::string_view, const std::shared_ptr<Zone>&) override { return false; }
  Result<void> create_status_item() override { return Error{ErrorKind::platform, "no status item here"}; }
  TrayMenuPort* status_item() override { return nullptr; }
  void observe_power_events() override {}
  void spawn_update_checks() override {}
  std::optional<fs::path> app_config_dir() override { return folders_.app; }
  std::optional<fs::path> user_config_dir() override { return folders_.user; }

 private:
  const Folders& folders_;
};

TEST(DatabaseMove, SetupAppCopiesBeforeLookingForTheMainWindow) {
  Folders f;
  write_database(f.old_file, "old data");
  FolderPlatform platform(f);
  SharedTrayState tray;
  const auto started = setup_app(platform, std::make_shared<Zone>(), tray);
  // The failure is expected. Its text shows how far start-up got, and the copied row shows that
  // the move had run by then.
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().text, "main window");
  EXPECT_EQ(read_database(f.new_file), "old data");
}

// An old database in WAL mode keeps its newest transactions in its -wal file until a checkpoint.
TEST(DatabaseMove, CopiesWhatTheOldWriteAheadLogHolds) {
  const struct {
    const char* name;
    bool writer_killed;  // only its files are left: the database and its log, no shared-memory index
  } cases[] = {{"writer still open", false}, {"writer killed, its log left behind", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folders f;
    // In the killed case the database is written elsewhere, so that just the two wanted files can
    // be brought over to the old place.
    const fs::path written = c.writer_killed ? f.root.path() / "crashed" / "ombrel.db" : f.old_file;
    // Stays open across the move. Closing the last connection would write the log back into the
    // database and delete it, leaving nothing to test.
    const Database writer = open(written);
    run(writer.get(), "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('old data')");
    // "old data" was stored in the main file before the switch to WAL. With automatic checkpoints
    // off, "newest" stays in the log, so a copy of the main file alone would lack it.
    run(writer.get(),
        "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; INSERT INTO t VALUES ('newest')");
    // += adds the suffix without a separator, giving "ombrel.db-wal". It changes its left side,
    // hence the temporary path.
    const fs::path log = fs::path(written) += "-wal";
    // Guards the setup: with an empty log the checks below would prove nothing.
    ASSERT_GT(fs::file_size(log), 0u);
    if (c.writer_killed) {
      fs::create_directories(f.old_file.parent_path());
      fs::copy_file(written, f.old_file);
      fs::copy_file(log, fs::path(f.old_file) += "-wal");
    }
    const auto old_bytes = read_file(f.old_file);
    const auto old_log = read_file(fs::path(f.old_file) += "-wal");

    move_database_once(f.app, f.user);

    // Reading only "old data" here would mean the log had been left out of the copy.
    EXPECT_EQ(read_database(f.new_file), "old data,newest");
    EXPECT_EQ(read_file(f.old_file), old_bytes) << "the old file is not checkpointed";
    EXPECT_EQ(read_file(fs::path(f.old_file) += "-wal"), old_log);
    for (const auto& entry : fs::directory_iterator(f.app)) EXPECT_EQ(entry.path().filename(), "ombrel.db");
  }
}

}  // namespace
}  // namespace ombrel
