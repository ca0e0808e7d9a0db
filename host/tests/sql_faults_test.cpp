// The database file going wrong under the program: unwritable at start, damaged while it runs, its
// shared-memory index made read-only while mapped. Nothing the file or the connection still holds is lost,
// and the process survives.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "commands/sql_commands.hpp"
#include "core/json.hpp"
#include "storage/damaged_database.hpp"
#include "storage/sql_requests.hpp"
#include "temp_dir.hpp"

namespace ombrel {
namespace {

namespace fs = std::filesystem;

Result<std::string> request(SqlRequests& requests, SqlRequest::Operation operation, const std::string& query,
                            Json values = Json::array()) {
  return requests.run(SqlRequest{operation, std::string(kDatabaseConnection), query, std::move(values)});
}
Result<std::string> load(SqlRequests& requests) { return request(requests, SqlRequest::Operation::load, {}); }
Result<std::string> execute(SqlRequests& requests, const std::string& query, Json values = Json::array()) {
  return request(requests, SqlRequest::Operation::execute, query, std::move(values));
}
Result<std::string> select(SqlRequests& requests, const std::string& query) {
  return request(requests, SqlRequest::Operation::select, query);
}

Result<void> record(SqlRequests& requests, const std::string& task) {
  auto done = execute(requests, "INSERT INTO sessions (task) VALUES ($1)", Json::array({task}));
  if (!done) return done.error();
  return {};
}

// The tasks of the file's sessions, read by a connection of its own.
std::vector<std::string> stored_tasks(const fs::path& file) {
  std::vector<std::string> tasks;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT task FROM sessions ORDER BY rowid", -1, &statement, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        tasks.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return tasks;
}

// A database as the program leaves it after a clean exit, with one session.
void make_database(const fs::path& file) {
  SqlRequests requests(file.parent_path());
  ASSERT_TRUE(load(requests));
  ASSERT_TRUE(execute(requests, "CREATE TABLE sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, task TEXT)"));
  ASSERT_TRUE(record(requests, "stored before"));
}

// chattr needs root and a file system that keeps the flag (ext4, not tmpfs).
bool set_immutable(const fs::path& file, bool on) {
  const std::string command =
      std::string("chattr ") + (on ? "+i '" : "-i '") + file.string() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

// One way a file ends up readable but not writable at start, and the way back.
struct Unwritable {
  const char* name;
  // Run in the child, before the program opens the file; false: not possible on this machine.
  bool (*make)(const fs::path& file);
  bool (*undo)(const fs::path& file);
};

void PrintTo(const Unwritable& unwritable, std::ostream* out) { *out << unwritable.name; }

constexpr uid_t kNobody = 65534;

// How a child that makes a fault ends: 0 when all went well, 3 when the fault cannot be made here.
bool passed_or_not_possible(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) std::cerr << "not possible on this machine\n";
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
}

class UnwritableAtStart : public ::testing::TestWithParam<Unwritable> {};

// The stored session can be shown, writes fail until the file can be written again, and then land.
TEST_P(UnwritableAtStart, TheFileIsReadAndWritesLandOnceItCanBeWrittenAgain) {
  const TempDir dir{"ombrel-db", temp_folder_for_every_user()};
  const auto file = dir.path() / std::string(kDatabaseFile);
  make_database(file);
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
  EXPECT_EXIT(
      {
        if (!GetParam().make(file)) std::_Exit(3);
        SqlRequests requests(dir.path());
        if (!load(requests)) std::_Exit(10);
        const auto shown = select(requests, "SELECT task FROM sessions");
        if (!shown || Json::parse(*shown) != Json::parse(R"([{"task":"stored before"}])")) std::_Exit(11);
        if (record(requests, "while it could not be written")) std::_Exit(12);
        if (!GetParam().undo(file)) std::_Exit(2);
        if (auto landed = record(requests, "once it could"); !landed) {
          std::cerr << landed.error().text << "\n";
          std::_Exit(13);
        }
        std::_Exit(0);
      },
      passed_or_not_possible, "");
  set_immutable(file, false);
  EXPECT_EQ(stored_tasks(file), (std::vector<std::string>{"stored before", "once it could"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnwritableAtStart,
    ::testing::Values(Unwritable{"read_only_for_its_owner",
                                 [](const fs::path& file) {
                                   return chmod(file.c_str(), 0444) == 0 && setgid(kNobody) == 0 &&
                                          setuid(kNobody) == 0;
                                 },
                                 [](const fs::path& file) { return chmod(file.c_str(), 0644) == 0; }},
                      Unwritable{"immutable", [](const fs::path& file) { return set_immutable(file, true); },
                                 [](const fs::path& file) { return set_immutable(file, false); }}),
    [](const ::testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

// A full disk: SQLite cannot even size the log's index, so the file is read as it stands (a clean exit
// left no log). A small file system of its own, where the machine allows mounting one.
TEST(SqlFaults, OnAFullDiskTheFileIsReadAndWritesLandOnceThereIsRoom) {
  const TempDir dir{"ombrel-db"};
  const std::string mount = "mount -t tmpfs -o size=256k tmpfs '" + dir.path().string() + "' 2>/dev/null";
  if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "cannot mount a small file system here";
  // Unmounted however the test ends, before the folder goes.
  struct Unmount {
    const fs::path& at;
    ~Unmount() { std::system(("umount '" + at.string() + "'").c_str()); }
  } const unmount{dir.path()};
  const auto file = dir.path() / std::string(kDatabaseFile);
  const auto filler = dir.path() / "filler";
  {
    make_database(file);
    std::ofstream fill(filler, std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
    }
  }
  {
    SqlRequests requests(dir.path());
    ASSERT_TRUE(load(requests));
    const auto shown = select(requests, "SELECT task FROM sessions");
    ASSERT_TRUE(shown) << shown.error().text;
    EXPECT_EQ(Json::parse(*shown), Json::parse(R"([{"task":"stored before"}])"));
    EXPECT_FALSE(record(requests, "while the disk was full"));
    fs::remove(filler);
    EXPECT_TRUE(record(requests, "once there was room"));
  }
  EXPECT_EQ(stored_tasks(file), (std::vector<std::string>{"stored before", "once there was room"}));
}

// When the damage is found: at the next request, or when the program ends.
struct Damage {
  const char* name;
  bool request_after;
  std::string bytes;  // what the file is cut to
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedWhileRunning : public ::testing::TestWithParam<Damage> {};

// Another program cuts the file (which holds a session already) to junk in place. The junk and the log
// that belonged with it are moved aside untouched, and a fresh file holds what the connection could still
// read and what came after.
TEST_P(DamagedWhileRunning, TheJunkIsSetAsideUntouchedAndAFreshFileKeepsWhatCouldBeRead) {
  const TempDir dir{"ombrel-db"};
  const auto file = dir.path() / std::string(kDatabaseFile);
  const std::string& junk = GetParam().bytes;
  make_database(file);
  std::optional<fs::path> reported;
  {
    SqlRequests requests(dir.path(), [&](const fs::path& kept_as) { reported = kept_as; });
    ASSERT_TRUE(load(requests));
    ASSERT_TRUE(select(requests, "SELECT count(*) FROM sessions"));
    ASSERT_TRUE(record(requests, "before the damage"));
    write_file(file, junk);
    if (GetParam().request_after) {
      ASSERT_TRUE(record(requests, "after the damage"));
      ASSERT_TRUE(reported.has_value());
    }
  }
  ASSERT_TRUE(reported.has_value());
  EXPECT_TRUE(reported->filename().string().starts_with("ombrel.db.damaged-"));
  EXPECT_EQ(read_file(*reported), std::optional(junk));
  EXPECT_TRUE(fs::exists(reported->string() + "-wal"));
  EXPECT_FALSE(fails_header_check(file));
  std::vector<std::string> expected{"stored before", "before the damage"};
  if (GetParam().request_after) expected.emplace_back("after the damage");
  EXPECT_EQ(stored_tasks(file), expected);
}

INSTANTIATE_TEST_SUITE_P(Found, DamagedWhileRunning,
                         ::testing::Values(Damage{"at_the_next_request", true, std::string(1024, '\x5a')},
                                           Damage{"at_exit", false, std::string(1024, '\x5a')},
                                           Damage{"cut_to_nothing", true, ""}),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           return std::string(info.param.name);
                         });

// The file is looked at before every request. Opening and closing a descriptor of it would drop every POSIX
// lock the process holds on it, SQLite's shared lock among them: another program closing its own connection
// would then take the file for itself and delete the log that holds the program's writes.
TEST(SqlFaults, TheChecksBeforeEachRequestKeepTheProcessLocksOnTheFile) {
  const TempDir dir{"ombrel-db"};
  const auto file = dir.path() / std::string(kDatabaseFile);
  SqlRequests requests(dir.path());
  ASSERT_TRUE(load(requests));
  ASSERT_TRUE(execute(requests, "CREATE TABLE sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, task TEXT)"));
  ASSERT_TRUE(record(requests, "kept in the log"));
  ASSERT_TRUE(select(requests, "SELECT count(*) FROM sessions"));
  // A program of its own, not a fork: a forked child shares SQLite's record of this process's locks, and
  // would not compete. Its connection may write, so closing it checkpoints and deletes the log when nobody
  // else holds the file.
  const std::string other =
      "python3 -c 'import sqlite3, sys; sqlite3.connect(sys.argv[1]).execute(\"SELECT "
      "count(*) FROM sessions\").fetchall()' '" +
      file.string() + "'";
  if (std::system(other.c_str()) != 0) GTEST_SKIP() << "no python3 with sqlite3 here";
  EXPECT_TRUE(fs::exists(file.string() + "-wal"));
  ASSERT_TRUE(record(requests, "after"));
  EXPECT_EQ(stored_tasks(file), (std::vector<std::string>{"kept in the log", "after"}));
}

// The "-shm" index is mapped for writing; made immutable under the connection, a write to it would raise
// SIGBUS. Requests fail meanwhile, and once the file can be written again the writes land.
TEST(SqlFaultsDeathTest, AnIndexMadeReadOnlyWhileMappedFailsRequestsInsteadOfKillingTheProcess) {
  const TempDir dir{"ombrel-db"};
  const auto file = dir.path() / std::string(kDatabaseFile);
  const fs::path index = file.string() + "-shm";
  make_database(file);
  EXPECT_EXIT(
      {
        SqlRequests requests(dir.path());
        if (!load(requests) || !record(requests, "before")) std::_Exit(10);
        // Written back, its pages are mapped read-only until the next write asks the file system again. By
        // another process: a descriptor of the index closed here would drop this process's locks on it.
        if (std::system(("sync '" + index.string() + "'").c_str()) != 0) std::_Exit(3);
        if (!set_immutable(index, true)) std::_Exit(3);
        for (int i = 0; i < 20; ++i) {
          if (record(requests, "while read-only")) std::_Exit(11);
        }
        if (!set_immutable(index, false)) std::_Exit(2);
        if (!record(requests, "after")) std::_Exit(12);
        std::_Exit(0);
      },
      passed_or_not_possible, "");
  set_immutable(index, false);
  EXPECT_EQ(stored_tasks(file), (std::vector<std::string>{"stored before", "before", "after"}));
}

}  // namespace
}  // namespace ombrel
