#include "storage/sql_database.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "commands/sql_commands.hpp"
#include "core/json.hpp"
#include "storage/damaged_database.hpp"
#include "storage/sql_requests.hpp"
#include "temp_dir.hpp"

namespace ombrel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLoad = "sqlite:ombrel.db";

Result<std::string> load(SqlRequests& requests) {
  return requests.run(SqlRequest{SqlRequest::Operation::load, std::string(kLoad), {}, Json::array()});
}

Result<std::string> run(SqlRequests& requests, SqlRequest::Operation operation, const std::string& query) {
  return requests.run(SqlRequest{operation, std::string(kLoad), query, Json::array()});
}

// Another program cuts the file to a kilobyte of junk while the program reads it. A read must fail (or
// find what the log still holds); a memory-mapped page past the new end would raise SIGBUS instead.
TEST(SqlDatabaseDeathTest, AFileShrunkUnderTheConnectionFailsReadsInsteadOfKillingTheProcess) {
  const TempDir dir{"ombrel-db"};
  const auto file = dir.path() / "ombrel.db";
  EXPECT_EXIT(
      {
        auto database = SqlDatabase::open(file);
        if (!database) std::_Exit(2);
        if (!database->execute("CREATE TABLE sessions (task TEXT)", Json::array())) std::_Exit(2);
        // Well past the log's automatic checkpoint, so most pages live in the file itself.
        for (int i = 0; i < 1500; ++i) {
          if (!database->execute("INSERT INTO sessions VALUES ($1)", Json::array({std::string(1000, 'x')}))) {
            std::_Exit(2);
          }
        }
        if (!database->select("SELECT count(*) FROM sessions", Json::array())) std::_Exit(3);
        fs::resize_file(file, 1024);
        write_file(file, std::string(1024, '\x5a'));
        // Failing is the right answer; only surviving it matters.
        [[maybe_unused]] const auto after =
            database->select("SELECT length(task) FROM sessions", Json::array());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// what the file holds, whether it fails the header check
struct HeaderCase {
  const char* name;
  std::string bytes;
  bool damaged;
};

void PrintTo(const HeaderCase& header_case, std::ostream* out) { *out << header_case.name; }

class HeaderCheck : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderCheck, AFileThatFailsItIsSetAsideWithItsLogAndAFreshDatabaseStarts) {
  const TempDir dir{"ombrel-db"};
  const auto file = dir.path() / "ombrel.db";
  const std::string log = "a write-ahead log that belongs to nothing readable";
  write_file(file, GetParam().bytes);
  if (GetParam().damaged) write_file(dir.path() / "ombrel.db-wal", log);

  std::optional<fs::path> reported;
  SqlRequests requests(dir.path(), [&](const fs::path& kept_as) { reported = kept_as; });
  ASSERT_TRUE(load(requests)) << (load(requests) ? "" : load(requests).error().text);
  ASSERT_TRUE(run(requests, SqlRequest::Operation::execute, "CREATE TABLE t (x)"));

  EXPECT_FALSE(fails_header_check(file));
  EXPECT_EQ(reported.has_value(), GetParam().damaged);
  if (reported) {
    EXPECT_EQ(reported->parent_path(), dir.path());
    EXPECT_TRUE(reported->filename().string().starts_with("ombrel.db.damaged-"));
    EXPECT_EQ(read_file(*reported), std::optional(GetParam().bytes));
    EXPECT_EQ(read_file(reported->string() + "-wal"), std::optional(log));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HeaderCheck,
                         ::testing::Values(HeaderCase{"junk", std::string(1024, '\x5a'), true},
                                           HeaderCase{"shorter_than_the_header", "SQLite form", true},
                                           HeaderCase{"empty", "", false}),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) {
                           return std::string(info.param.name);
                         });

// A file the process may read but not write: SQLite opens it read-only, and every write of the run
// would fail. Opening for writing refuses it (the requests then open it for reading and open it again
// once it can be written). Root writes anything, so the file is opened by another user then.
TEST(SqlDatabaseDeathTest, AFileThatCanOnlyBeReadFailsToOpen) {
  const TempDir dir{"ombrel-db", temp_folder_for_every_user()};
  const auto file = dir.path() / "ombrel.db";
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE t (x)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  constexpr uid_t kNobody = 65534;
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) std::_Exit(2);
        const auto opened = SqlDatabase::open(file);
        std::_Exit(!opened && opened.error().text.find("can only be read") != std::string::npos ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ombrel
