/*
 * Drives the SQL commands against real SQLite files in temporary folders and checks the answers,
 * the stored rows and the limits on statements. Fixture tests send JSON arguments through the
 * command registry and wait for the recorded answer; the others call SqlRequests directly or from
 * a worker thread. Both kinds of answer are turned into one reply type, so the checks read alike.
 * A database must be loaded before statements can use it, which the fixture does before each test.
 * Where a commit matters, a second connection to the same file does the reading.
 */
#include "storage/sql_service.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/sql_commands.hpp"
#include "core/config_paths.hpp"
#include "core/json.hpp"
#include "reply_recorder.hpp"
#include "storage/serial_worker.hpp"
#include "storage/sql_requests.hpp"
#include "temp_dir.hpp"

namespace ombrel {
namespace {

namespace fs = std::filesystem;

// What the page would get.
struct SqlReply {
  bool ok = false;
  std::string json;   // when ok
  std::string error;  // otherwise
};

// Splits the recorder's text at its prefix. Anything else, such as "pending" after the wait ran
// out or "abandoned", becomes a failure carrying that word as its error, so it shows in the test's
// message.
SqlReply reply_of(const std::string& seen) {
  const std::string resolved = "resolved ";
  const std::string rejected = "rejected ";
  if (seen.starts_with(resolved)) return {true, seen.substr(resolved.size()), {}};
  if (seen.starts_with(rejected)) return {false, {}, seen.substr(rejected.size())};
  return {false, {}, seen};
}

// Gives direct calls the same shape as recorded ones; the text of a successful result is already
// JSON.
SqlReply reply_of(const Result<std::string>& result) {
  return result ? SqlReply{true, *result, {}} : SqlReply{false, {}, result.error().text};
}

// A failed reply has no JSON to parse, so it yields null, which makes a comparison with expected
// rows fail instead of throwing on empty text.
Json value(const SqlReply& reply) { return reply.ok ? Json::parse(reply.json) : Json(nullptr); }

SqlRequest load_request(std::string connection) {
  return SqlRequest{SqlRequest::Operation::load, std::move(connection), {}, Json::array()};
}

// A loaded service over a fresh configuration folder, called the way the page calls it, with shorthands for
// the three operations.
class SqlServiceTest : public ::testing::Test {
 protected:
  SqlReply call(std::string_view operation, const Json& args) {
    // A recorder for each call keeps answers apart. wait() is needed because the answer may come
    // from another thread.
    ReplyRecorder recorder;
    registry_.dispatch("shell:sql." + std::string(operation), args, CommandCall{"main", recorder.reply()});
    return reply_of(recorder.wait());
  }
  SqlReply execute(const std::string& query, Json values = Json::array()) {
    // values is moved into the argument object; the default is an empty list, for statements
    // without placeholders.
    return call("execute", {{"db", kDatabaseConnection}, {"query", query}, {"values", std::move(values)}});
  }
  SqlReply select(const std::string& query, Json values = Json::array()) {
    return call("select", {{"db", kDatabaseConnection}, {"query", query}, {"values", std::move(values)}});
  }
  void SetUp() override {
    // The commands must be registered before the load below can be dispatched. A failed load is
    // fatal here, so the test body does not run on a database that never opened.
    add_sql_commands(registry_, service_);
    ASSERT_TRUE(call("load", {{"db", kDatabaseConnection}}).ok);
  }

  // Order matters: the path is built from the folder and the service from the path. Destruction
  // runs backwards, so the registry and the service are gone before the folder object is.
  TempDir home_;
  fs::path config_dir_ = home_.path() / "config" / "com.ombrel.app";
  SqlService service_{config_dir_};
  CommandRegistry registry_;
};

TEST_F(SqlServiceTest, LoadCreatesTheFileWithItsFoldersAndAnswersTheConnectionText) {
  // The fixture's load created this file; the configuration path below the temporary folder is
  // never made by the test itself.
  EXPECT_TRUE(fs::is_regular_file(config_dir_ / "ombrel.db"));
  // Loading a second time succeeds too, and the answer is a JSON string, so the quotes belong to
  // it.
  const auto again = call("load", {{"db", "sqlite:ombrel.db"}});
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.json, R"("sqlite:ombrel.db")");
}

TEST_F(SqlServiceTest, PlaceholdersBindByNumberAndMayRepeat) {
  ASSERT_TRUE(execute("CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)").ok);
  // Two values serve three placeholders. The first call inserts 0.8; the second meets the same key
  // and overwrites it with 0.37, leaving one row.
  const std::string upsert =
      "INSERT INTO settings (key, value) VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = $2";
  ASSERT_TRUE(execute(upsert, {"soundVolume", "0.8"}).ok);
  ASSERT_TRUE(execute(upsert, {"soundVolume", "0.37"}).ok);
  EXPECT_EQ(value(select("SELECT key, value FROM settings")),
            Json::parse(R"([{"key":"soundVolume","value":"0.37"}])"));

  // Numbers, not positions in the text, pick the value; columns come back in result order.
  const auto swapped = select("SELECT $2 AS second, $1 AS first, $2 AS again", {10, "ten"});
  ASSERT_TRUE(swapped.ok) << swapped.error;
  // Compared as raw text so that the order of the columns counts.
  EXPECT_EQ(swapped.json, R"([{"second":"ten","first":10,"again":"ten"}])");
}

TEST_F(SqlServiceTest, ValuesMapToSqliteTypesAndBack) {
  struct Case {
    Json given;
    const char* stored_as;
    Json read_back;
  };
  // SQLite has no boolean type, so true and false come back as 1 and 0. A list is stored as its
  // JSON text and comes back as a string, not as a list.
  const Case cases[] = {
      {nullptr, "null", nullptr},
      {42, "integer", 42},
      {-7, "integer", -7},
      {1712345678901, "integer", 1712345678901},  // a time in ms needs more than 32 bits
      {0.37, "real", 0.37},
      {-0.000125, "real", -0.000125},
      {1e21, "real", 1e21},
      {"Write report", "text", "Write report"},
      {"", "text", ""},
      {"snowman \u2603", "text", "snowman \u2603"},
      {"quote \" backslash \\ newline \n tab \t", "text", "quote \" backslash \\ newline \n tab \t"},
      {true, "integer", 1},
      {false, "integer", 0},
      {Json::array({1, 2}), "text", "[1,2]"},
  };
  for (const auto& c : cases) {
    // With no table column involved, no column affinity can convert the value, and typeof shows
    // how it was bound. Json::array wraps the value explicitly, so a list such as [1,2] stays one
    // value.
    const auto result = select("SELECT $1 AS v, typeof($1) AS t", Json::array({c.given}));
    ASSERT_TRUE(result.ok) << c.given.dump() << ": " << result.error;
    EXPECT_EQ(value(result)[0]["v"], c.read_back) << c.given.dump();
    EXPECT_EQ(value(result)[0]["t"], c.stored_as) << c.given.dump();
  }
}

TEST_F(SqlServiceTest, ExecuteCountsTheRowsOfThisCallAndReportsTheLastInsertedId) {
  ASSERT_TRUE(execute("CREATE TABLE tasks (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL, "
                      "completed INTEGER NOT NULL DEFAULT 0)")
                  .ok);
  struct Step {
    const char* query;
    Json values;
    Json expected;
  };
  // The steps build on each other in one table: the update touches both inserted rows and reports
  // 2. SQLite remembers the last inserted id per connection, so the statements after the inserts
  // go on reporting 2 as the id.
  const Step steps[] = {
      {"INSERT INTO tasks (title) VALUES ($1)", {"a"}, {{"rowsAffected", 1}, {"lastInsertId", 1}}},
      {"INSERT INTO tasks (title) VALUES ($1)", {"b"}, {{"rowsAffected", 1}, {"lastInsertId", 2}}},
      {"UPDATE tasks SET completed = $1", {1}, {{"rowsAffected", 2}, {"lastInsertId", 2}}},
      // A statement that changes nothing must not repeat an earlier statement's count.
      {"CREATE TABLE IF NOT EXISTS tasks (id INTEGER)",
       Json::array(),
       {{"rowsAffected", 0}, {"lastInsertId", 2}}},
      {"DELETE FROM tasks WHERE id = $1", {99}, {{"rowsAffected", 0}, {"lastInsertId", 2}}},
  };
  for (const auto& step : steps) {
    const auto result = execute(step.query, step.values);
    ASSERT_TRUE(result.ok) << step.query << ": " << result.error;
    EXPECT_EQ(result.json, step.expected.dump()) << step.query;
  }
}

TEST_F(SqlServiceTest, OneCallMayCarrySeveralStatements) {
  // The value list belongs to the whole call; here only the third statement uses it. The comment
  // after the last semicolon must not count as a statement or an error.
  const auto batch = execute(
      "CREATE TABLE IF NOT EXISTS a (x INTEGER);\n"
      "CREATE TABLE IF NOT EXISTS b (x INTEGER);\n"
      "INSERT INTO b VALUES ($1); -- trailing comment\n",
      {5});
  ASSERT_TRUE(batch.ok) << batch.error;
  EXPECT_EQ(value(batch)["rowsAffected"], 1);
  EXPECT_EQ(value(select("SELECT name FROM sqlite_master ORDER BY name")),
            Json::parse(R"([{"name":"a"},{"name":"b"}])"));
}

TEST_F(SqlServiceTest, AFailingStatementFailsOnlyItsOwnCall) {
  ASSERT_TRUE(execute("CREATE TABLE t (x INTEGER NOT NULL)").ok);
  struct Bad {
    const char* operation;
    const char* query;
    Json values;
    const char* message_part;
  };
  // A placeholder without a value is an error, not a NULL: "$2" with one value given fails. Named
  // placeholders are refused even when a value is present.
  const Bad bad[] = {
      {"execute", "INSERT INTO nowhere VALUES (1)", Json::array(), "no such table: nowhere"},
      {"select", "SELEC x FROM t", Json::array(), "syntax error"},
      {"execute", "INSERT INTO t VALUES ($1)", Json::array({nullptr}), "NOT NULL constraint failed: t.x"},
      {"execute", "INSERT INTO t VALUES ($2)", Json::array({1}), "no value for placeholder $2"},
      {"select", "SELECT :name", Json::array({1}), "unsupported placeholder :name"},
  };
  for (const auto& b : bad) {
    const auto result =
        call(b.operation, {{"db", kDatabaseConnection}, {"query", b.query}, {"values", b.values}});
    EXPECT_FALSE(result.ok) << b.query;
    EXPECT_NE(result.error.find(b.message_part), std::string::npos) << b.query << " gave: " << result.error;
    // The service keeps serving.
    ASSERT_TRUE(execute("INSERT INTO t VALUES ($1)", {1}).ok) << "after " << b.query;
  }
  // One good insert follows each of the five bad calls, so five rows also show that no failing
  // insert left anything behind.
  EXPECT_EQ(value(select("SELECT count(*) AS n FROM t"))[0]["n"], 5);
}

TEST_F(SqlServiceTest, BadArgumentsAreRefusedNamingTheArgument) {
  struct Case {
    const char* operation;
    Json args;
    const char* message_part;
  };
  // The last case is well formed but names a database that was never loaded, so it gets past the
  // argument checks and fails on the connection.
  const Case cases[] = {
      {"load", Json::object(), "db is missing"},
      {"load", {{"db", 1}}, "db must be a string"},
      {"execute", {{"db", kDatabaseConnection}}, "query is missing"},
      {"select",
       {{"db", kDatabaseConnection}, {"query", "SELECT 1"}, {"values", "1"}},
       "values must be a list"},
      {"select", {{"db", "sqlite:other.db"}, {"query", "SELECT 1"}}, "database not loaded: sqlite:other.db"},
  };
  for (const auto& c : cases) {
    const auto result = call(c.operation, c.args);
    EXPECT_FALSE(result.ok) << c.args.dump();
    EXPECT_NE(result.error.find(c.message_part), std::string::npos)
        << c.args.dump() << " gave: " << result.error;
  }
}

TEST(SqlService, RefusesEveryOtherConnectionTextAndOpensNothing) {
  TempDir home;
  const fs::path config_dir = home.path() / "com.ombrel.app";
  SqlRequests requests{config_dir};
  // The text must match exactly: a trailing space, a path, another file name and the in-memory
  // database are all refused.
  for (const char* text : {"sqlite:other.db", "sqlite:../ombrel.db", "sqlite:/tmp/ombrel.db",
                           "sqlite:ombrel.db ", "sqlite:", "ombrel.db", "sqlite::memory:", ""}) {
    const auto result = reply_of(requests.run(load_request(text)));
    EXPECT_FALSE(result.ok) << text;
    EXPECT_NE(result.error.find("only \"sqlite:ombrel.db\""), std::string::npos)
        << text << " gave: " << result.error;
  }
  // Neither the folder nor a file one level up may appear, so the refusal has to come before any
  // folder is made.
  EXPECT_FALSE(fs::exists(config_dir));
  EXPECT_FALSE(fs::exists(home.path() / "ombrel.db"));
}

TEST(SqlService, WithoutAConfigurationFolderLoadingFails) {
  // No folder is a valid way to construct the requests; the error comes with the load.
  SqlRequests requests{std::nullopt};
  const auto result = reply_of(requests.run(load_request(std::string(kDatabaseConnection))));
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("no configuration folder"), std::string::npos) << result.error;
}

TEST(SqlService, WritesAreDurableAndSeenByAnotherConnectionToTheFile) {
  TempDir home;
  // Two objects on one folder hold separate connections, so what one writes reaches the other only
  // through the file.
  SqlRequests first{home.path()};
  SqlRequests second{home.path()};  // as a second process of the program would
  const SqlRequest load = load_request(std::string(kDatabaseConnection));
  ASSERT_TRUE(first.run(load).ok());
  ASSERT_TRUE(second.run(load).ok());
  const auto run = [](SqlRequests& requests, SqlRequest::Operation op, const char* query) {
    return reply_of(requests.run(SqlRequest{op, std::string(kDatabaseConnection), query, Json::array()}));
  };
  using Operation = SqlRequest::Operation;
  // Write-ahead log with every commit synced: survives a killed process and a power cut.
  EXPECT_EQ(value(run(first, Operation::select, "PRAGMA journal_mode"))[0]["journal_mode"], "wal");
  // In SQLite the value 2 means FULL.
  EXPECT_EQ(value(run(first, Operation::select, "PRAGMA synchronous"))[0]["synchronous"], 2);
  ASSERT_TRUE(run(first, Operation::execute, "CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (7)").ok);
  // The second connection was opened before the table existed and still sees it, because the first
  // call was committed by the time it answered.
  EXPECT_EQ(value(run(second, Operation::select, "SELECT x FROM t")), Json::parse(R"([{"x":7}])"));
}

TEST(SqlService, TheWorkerAppliesWritesInTheOrderTheyWerePosted) {
  TempDir home;
  // Declared outside the worker's block because the queued jobs use it until the worker has
  // stopped.
  SqlRequests requests{home.path()};
  using Operation = SqlRequest::Operation;
  const auto op = [&requests](Operation operation, const std::string& query, Json values = Json::array()) {
    return reply_of(
        requests.run(SqlRequest{operation, std::string(kDatabaseConnection), query, std::move(values)}));
  };
  {
    // The block is the synchronisation: leaving it destroys the worker, which finishes the queue
    // first. Only then does this thread use the same requests object again.
    SerialWorker worker;
    // ASSERT inside a job returns from that lambda only; it marks the test as failed but does not
    // stop it.
    worker.post([&] { ASSERT_TRUE(requests.run(load_request(std::string(kDatabaseConnection))).ok()); });
    worker.post([&] { ASSERT_TRUE(op(Operation::execute, "CREATE TABLE log (n INTEGER)").ok); });
    // An exception from a job must not end the worker, since all 300 inserts queued behind it are
    // still expected.
    worker.post([] { throw std::runtime_error("a failing job"); });
    // Posted without waiting, like the timer's persistence writes.
    for (int n = 0; n < 300; ++n) {
      // n is copied because the loop has moved on by the time the job runs; op may be a reference
      // since it outlives the worker.
      worker.post([&op, n] { (void)op(Operation::execute, "INSERT INTO log VALUES ($1)", {n}); });
    }
  }  // the worker runs what was posted before it stops
  // The row ids follow insertion order, so sorting by them shows the order in which the writes
  // were applied.
  const auto rows = value(op(Operation::select, "SELECT n FROM log ORDER BY rowid"));
  ASSERT_EQ(rows.size(), 300u);
  for (int n = 0; n < 300; ++n) ASSERT_EQ(rows[n]["n"], n);
}

TEST(ConfigPaths, FollowXdgConfigHomeElseHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::optional<fs::path> expected;
  };
  // An empty or relative XDG_CONFIG_HOME counts as unset and HOME takes over. An empty HOME counts
  // as unset as well, and with neither there is no folder.
  const Case cases[] = {
      {"/x/config", "/home/u", fs::path("/x/config/com.ombrel.app")},
      {std::nullopt, "/home/u", fs::path("/home/u/.config/com.ombrel.app")},
      {"", "/home/u", fs::path("/home/u/.config/com.ombrel.app")},
      {"relative/config", "/home/u", fs::path("/home/u/.config/com.ombrel.app")},
      {std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, "", std::nullopt},
  };
  for (const auto& c : cases) {
    // The lookup is passed in, so the cases neither read nor change the real environment.
    const EnvLookup env = [&c](const char* name) -> std::optional<std::string> {
      return std::string_view(name) == "XDG_CONFIG_HOME" ? c.xdg
             : std::string_view(name) == "HOME"          ? c.home
                                                         : std::nullopt;
    };
    EXPECT_EQ(app_config_dir(env), c.expected)
        << c.xdg.value_or("<unset>") << " / " << c.home.value_or("<unset>");
  }
}

// Every window shares the connection: a transaction one request leaves open would swallow every later
// write, answered "ok" and rolled back when the program closes.
TEST_F(SqlServiceTest, ATransactionLeftOpenIsRolledBackAndItsRequestFails) {
  // NOT NULL gives the cases below a statement that fails in the middle of a transaction.
  ASSERT_TRUE(execute("CREATE TABLE t (x INTEGER NOT NULL)").ok);
  SqlRequests other_process{config_dir_};  // sees only what was committed
  ASSERT_TRUE(other_process.run(load_request(std::string(kDatabaseConnection))).ok());
  // Reading through the other connection is the point: the service's own connection would also see
  // rows of a transaction still open.
  const auto read_other = [&](const char* query) {
    return reply_of(other_process.run(
        SqlRequest{SqlRequest::Operation::select, std::string(kDatabaseConnection), query, Json::array()}));
  };
  struct Case {
    const char* operation;
    const char* query;
    const char* message_part;  // nullptr: succeeds
    Json committed;            // the rows of t afterwards, as another connection reads them
  };
  // An empty list means that row 1, inserted before the failure or the missing COMMIT, must be
  // gone. SAVEPOINT outside a transaction opens one just as BEGIN does, and a select request can
  // open one too, so both are covered.
  const Case cases[] = {
      {"execute", "BEGIN; INSERT INTO t VALUES (1); INSERT INTO nowhere VALUES (2);",
       "no such table: nowhere", Json::array()},
      {"execute", "BEGIN; INSERT INTO t VALUES (1); INSERT INTO t VALUES (NULL); COMMIT;",
       "NOT NULL constraint", Json::array()},
      {"execute", "BEGIN; INSERT INTO t VALUES (1);", "left open", Json::array()},
      {"execute", "SAVEPOINT s; INSERT INTO t VALUES (1);", "left open", Json::array()},
      {"select", "BEGIN IMMEDIATE", "left open", Json::array()},
      {"execute", "BEGIN; INSERT INTO t VALUES (1); INSERT INTO t VALUES (2); COMMIT;", nullptr,
       Json::parse(R"([{"x":1},{"x":2}])")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    // Clears the rows of the previous case, its final 9 included. It also has to commit, or the
    // other connection would still count the old rows.
    ASSERT_TRUE(execute("DELETE FROM t").ok);
    // values is left out; a request without it runs as one with no values.
    const auto result = call(c.operation, {{"db", kDatabaseConnection}, {"query", c.query}});
    if (c.message_part == nullptr) {
      EXPECT_TRUE(result.ok) << result.error;
    } else {
      EXPECT_FALSE(result.ok);
      EXPECT_NE(result.error.find(c.message_part), std::string::npos) << result.error;
    }
    const auto read = read_other("SELECT x FROM t ORDER BY x");
    EXPECT_EQ(value(read), c.committed);
    // The next write of any window is committed, not held in the abandoned transaction.
    ASSERT_TRUE(execute("INSERT INTO t VALUES (9)").ok);
    // Exactly one 9 must be visible from outside. A transaction still open on the service's
    // connection would hide it and give 0.
    const auto after = read_other("SELECT count(*) AS n FROM t WHERE x = 9");
    EXPECT_EQ(value(after), Json::parse(R"([{"n":1}])"));
  }
}

// The interface's own table definitions, read from its source so the two cannot drift apart.
std::string interface_schema() {
  // The source folder comes from a build definition. If the file cannot be opened the text is
  // empty, the marker is not found and the function returns an empty string, which its caller
  // checks for.
  std::ifstream in(fs::path(OMBREL_SOURCE_DIR) / "ui" / "engine" / "database" / "schema.ts");
  const std::string source{std::istreambuf_iterator<char>(in), {}};
  const auto start = source.find("createTables = `");
  if (start == std::string::npos) return {};
  // Starts just behind the opening backtick, so the next backtick found is the closing one.
  const auto body = start + std::string_view("createTables = `").size();
  return source.substr(body, source.find('`', body) - body);
}

TEST_F(SqlServiceTest, StatementsCannotReachOtherFilesNorLoosenTheConnection) {
  TempDir elsewhere;
  const std::string outside = elsewhere.path().string();
  // The same setting appears in several spellings, with a schema prefix, in mixed case and with
  // parentheses instead of an equals sign, so matching one form of the text would not be enough.
  const std::string refused[] = {
      "ATTACH '" + outside + "/x.db' AS x",
      "ATTACH 'file:" + outside + "/y.db?mode=rwc' AS y",
      "VACUUM INTO '" + outside + "/copy.db'",
      "PRAGMA journal_mode=OFF",
      "PRAGMA main.journal_mode = DELETE",
      "PRAGMA synchronous=OFF",
      "PRAGMA Synchronous(0)",
      "PRAGMA writable_schema=ON",
      "PRAGMA locking_mode=EXCLUSIVE",
      "SELECT load_extension('" + outside + "/x.so')",
  };
  for (const std::string& query : refused) {
    // Both operations are tried, because a select request can carry any statement text as well.
    for (const char* operation : {"execute", "select"}) {
      const auto result = call(operation, {{"db", kDatabaseConnection}, {"query", query}});
      EXPECT_FALSE(result.ok) << operation << " " << query;
    }
  }
  // A refusal after the statement had started could leave a new file here, so the folder must
  // still be empty.
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  // Reading a setting stays allowed, and the values show that the refused changes had no effect.
  EXPECT_EQ(value(select("PRAGMA journal_mode")), Json::parse(R"([{"journal_mode":"wal"}])"));
  EXPECT_EQ(value(select("PRAGMA synchronous")), Json::parse(R"([{"synchronous":2}])"));
  EXPECT_EQ(value(select("PRAGMA user_version")), Json::parse(R"([{"user_version":0}])"));

  // What the interface sends still works, run twice as every start does.
  const std::string schema = interface_schema();
  // Guards the loop below: an empty schema would otherwise be executed without testing anything.
  ASSERT_NE(schema.find("CREATE TABLE IF NOT EXISTS sessions"), std::string::npos);
  // The second round finds its tables already there and must still succeed.
  for (int start = 0; start < 2; ++start) {
    const auto created = execute(schema);
    ASSERT_TRUE(created.ok) << created.error;
  }
  const auto columns = select("PRAGMA table_info(tasks)");
  ASSERT_TRUE(columns.ok) << columns.error;
  EXPECT_EQ(value(columns).size(), 6u);
}

}  // namespace
}  // namespace ombrel
