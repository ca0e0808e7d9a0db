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
#include "storage/file_access.hpp"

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
  // For a file the process can read but not write (read-only, immutable, a full disk): SQLite's read-only
  // mode, else, when that cannot even set up the log's index and no log holds anything the file lacks, the
  // file alone as it stands. Writes fail; what is stored can still be shown.
  static Result<SqlDatabase> open_for_reading(const std::filesystem::path& file);

  // Closes the connection. It checkpoints the log into the file only while the file is not damaged and the
  // files are as writable as at opening.
  ~SqlDatabase();
  SqlDatabase(SqlDatabase&&) noexcept = default;
  SqlDatabase& operator=(SqlDatabase&&) noexcept = default;

  bool read_only() const { return read_only_; }
  // Whether the file fails the header check, read through the connection's own descriptor (opening and
  // closing another one would drop the process's locks on the file). A file that had content when it was
  // opened and is empty now was cut too: its pages are gone, and the log alone is not the database.
  bool damaged() const;
  // Whether the connection may still be used: each of the three files is as writable as it was at opening
  // (a "-shm" mapped for writing that became read-only would raise SIGBUS at the next write).
  bool access_unchanged() const;
  // From now on the log is never checkpointed into the file: the file was found damaged and moved aside.
  void keep_log() { keep_log_ = true; }
  sqlite3* handle() { return db_.get(); }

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
  SqlDatabase(sqlite3* db, std::filesystem::path file, FileAccess access, bool read_only, bool had_content)
      : db_(db),
        file_(std::move(file)),
        access_(access),
        read_only_(read_only),
        had_content_(had_content),
        log_frames_(std::make_unique<int>(0)) {}
  static Result<SqlDatabase> open_with(const std::filesystem::path& file, const std::string& name, int flags,
                                       bool read_only);
  // SQLite's automatic checkpoint would copy the log into whatever the file has become; this one copies it
  // only into a file that still passes the header check.
  void checkpoint_if_due();
  bool may_checkpoint() const;

  // Runs the statements, appending their result rows to `rows` as JSON objects separated by
  // commas (nullptr: rows are dropped).
  Result<void> run(std::string_view query, const Json& values, std::string* rows);

  std::unique_ptr<sqlite3, Close> db_;
  std::filesystem::path file_;
  FileAccess access_;
  bool read_only_ = false;
  bool had_content_ = false;
  bool keep_log_ = false;
  // Frames in the log, as told after each commit; on the heap, so the hook's pointer survives a move.
  std::unique_ptr<int> log_frames_;
};

}  // namespace ombrel
