#include "storage/sql_database.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "storage/connection_guard.hpp"
#include "storage/damaged_database.hpp"

namespace ombrel {

namespace {

struct Finalize {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// "$3" and "?3" name the third value; a bare "?" (no name) takes its own position.
// Names like ":x", "@x" or "$x" have no number and are refused.
std::optional<std::size_t> value_number(sqlite3_stmt* statement, int index) {
  const char* name = sqlite3_bind_parameter_name(statement, index);
  if (name == nullptr) return static_cast<std::size_t>(index);
  const std::string_view text(name);
  if (text.size() < 2 || (text[0] != '$' && text[0] != '?')) return std::nullopt;
  std::size_t number = 0;
  const auto digits = text.substr(1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc{} || end != digits.data() + digits.size() || number == 0) return std::nullopt;
  return number;
}

int bind_value(sqlite3_stmt* statement, int index, const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return sqlite3_bind_null(statement, index);
    case Json::value_t::boolean:
      return sqlite3_bind_int64(statement, index, value.get<bool>() ? 1 : 0);
    case Json::value_t::number_integer:
      return sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
      const auto n = value.get<std::uint64_t>();
      if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return sqlite3_bind_int64(statement, index, static_cast<std::int64_t>(n));
      }
      return sqlite3_bind_double(statement, index, static_cast<double>(n));
    }
    case Json::value_t::number_float:
      return sqlite3_bind_double(statement, index, value.get<double>());
    case Json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    default: {
      // Lists and objects are stored as their JSON text.
      const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
}

Error storage_error(sqlite3* db) { return Error{ErrorKind::storage, sqlite3_errmsg(db)}; }

// SQLite's own threshold for its automatic checkpoint.
constexpr int kCheckpointFrames = 1000;

int count_log_frames(void* frames, sqlite3*, const char*, int count) {
  *static_cast<int*>(frames) = count;
  return SQLITE_OK;
}

// "file:" and the absolute path, with the characters a URI gives a meaning escaped.
std::string file_uri(const std::filesystem::path& file, std::string_view query) {
  std::string uri = "file:";
  for (const char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr std::string_view kHex = "0123456789abcdef";
      const auto byte = static_cast<unsigned char>(c);
      uri += '%';
      uri += kHex[byte >> 4U];
      uri += kHex[byte & 15U];
    } else {
      uri += c;
    }
  }
  return uri + '?' + std::string(query);
}

// SQLite opens lazily: a first read tells whether the file can be used.
bool reads_schema(sqlite3* db) {
  return sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A log longer than its 32-byte header holds frames.
bool log_holds_frames(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file.string() + "-wal", error);
  return !error && size > 32;
}

// Fails unless every placeholder got its value.
Result<void> bind_all(sqlite3* db, sqlite3_stmt* statement, const Json& values) {
  const int count = sqlite3_bind_parameter_count(statement);
  for (int index = 1; index <= count; ++index) {
    const auto number = value_number(statement, index);
    if (!number) {
      const std::string name = sqlite3_bind_parameter_name(statement, index);
      return Error{ErrorKind::invalid_argument, "unsupported placeholder " + name + ": use $1, $2, ..."};
    }
    if (*number > values.size()) {
      return Error{ErrorKind::invalid_argument, "no value for placeholder $" + std::to_string(*number) +
                                                    " (" + std::to_string(values.size()) + " given)"};
    }
    if (bind_value(statement, index, values[*number - 1]) != SQLITE_OK) return storage_error(db);
  }
  return {};
}

void append_json_text(std::string& out, std::string_view text) {
  out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <typename Number>
void append_number(std::string& out, Number n) {
  char buffer[32];
  // Shortest text that reads back as the same number.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, n);
  out.append(buffer, error == std::errc{} ? end : buffer);
}

// INTEGER and REAL become numbers, TEXT a string, NULL null; a BLOB becomes a list of its bytes.
void append_column(std::string& out, sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      append_number(out, sqlite3_column_int64(statement, column));
      return;
    case SQLITE_FLOAT: {
      const double n = sqlite3_column_double(statement, column);
      if (std::isfinite(n)) {
        append_number(out, n);
      } else {
        out += "null";  // JSON has no infinities
      }
      return;
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      append_json_text(
          out, std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
      return;
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
      const int size = sqlite3_column_bytes(statement, column);
      out += '[';
      for (int i = 0; i < size; ++i) {
        if (i > 0) out += ',';
        append_number(out, static_cast<unsigned>(bytes[i]));
      }
      out += ']';
      return;
    }
    default:
      out += "null";
  }
}

}  // namespace

Result<SqlDatabase> SqlDatabase::open_with(const std::filesystem::path& file, const std::string& name,
                                           int flags, bool read_only) {
  // Taken before SQLite maps anything: the conditions the mapping was made under.
  const FileAccess access = file_access(file);
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  SqlDatabase database(raw, file, access, read_only, !error && size > 0);
  if (opened != SQLITE_OK) {
    return Error{ErrorKind::storage, raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)};
  }
  sqlite3_extended_result_codes(raw, 1);
  // Another process of the program may hold the write lock for a moment.
  sqlite3_busy_timeout(raw, 5000);
  // Closing checkpoints only once the destructor has looked at the file; the hook replaces the automatic
  // checkpoint.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_wal_hook(raw, &count_log_frames, database.log_frames_.get());
  return database;
}

Result<SqlDatabase> SqlDatabase::open(const std::filesystem::path& file) {
  auto database = open_with(file, file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
  if (!database) return database.error();
  sqlite3* raw = database->handle();
  // SQLite falls back to reading when it may not write; nothing would be saved all run long.
  if (sqlite3_db_readonly(raw, "main") == 1) {
    return Error{ErrorKind::storage, "the database file can only be read: " + file.string()};
  }
  // A file system without shared memory keeps the rollback journal; FULL makes that durable too.
  char* message = nullptr;
  if (sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, &message) !=
      SQLITE_OK) {
    std::string text = message != nullptr ? message : sqlite3_errmsg(raw);
    sqlite3_free(message);
    return Error{ErrorKind::storage, std::move(text)};
  }
  if (auto guarded = guard_connection(raw); !guarded) return guarded.error();
  return database;
}

Result<SqlDatabase> SqlDatabase::open_for_reading(const std::filesystem::path& file) {
  constexpr int kFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  auto plain = open_with(file, file_uri(file, "mode=ro"), kFlags, true);
  if (plain && reads_schema(plain->handle())) {
    if (auto guarded = guard_connection(plain->handle()); !guarded) return guarded.error();
    return plain;
  }
  const Error failed = plain ? storage_error(plain->handle()) : plain.error();
  // Without its index a log cannot be read; the file alone would then be an older state.
  if (log_holds_frames(file)) return failed;
  auto whole = open_with(file, file_uri(file, "mode=ro&immutable=1"), kFlags, true);
  if (!whole || !reads_schema(whole->handle())) return failed;
  if (auto guarded = guard_connection(whole->handle()); !guarded) return guarded.error();
  return whole;
}

SqlDatabase::~SqlDatabase() {
  if (db_ && may_checkpoint()) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

bool SqlDatabase::access_unchanged() const { return file_access(file_) == access_; }

bool SqlDatabase::damaged() const {
  sqlite3_file* handle = nullptr;
  if (sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_FILE_POINTER, &handle) != SQLITE_OK ||
      handle == nullptr || handle->pMethods == nullptr) {
    return false;
  }
  sqlite3_int64 size = 0;
  if (handle->pMethods->xFileSize(handle, &size) != SQLITE_OK) return false;
  if (size == 0) return had_content_;
  std::array<char, kHeaderSize> start{};
  const int read = handle->pMethods->xRead(handle, start.data(), static_cast<int>(start.size()), 0);
  // Unreadable: reads fail on their own, and nothing is merged into it.
  if (read != SQLITE_OK && read != SQLITE_IOERR_SHORT_READ) return false;
  const auto length = std::min(start.size(), static_cast<std::size_t>(std::max<sqlite3_int64>(size, 0)));
  return fails_header_check(std::string_view(start.data(), length), static_cast<std::uintmax_t>(size));
}

bool SqlDatabase::may_checkpoint() const {
  return !keep_log_ && !read_only_ && access_unchanged() && !damaged();
}

void SqlDatabase::checkpoint_if_due() {
  if (*log_frames_ < kCheckpointFrames || !may_checkpoint()) return;
  sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  *log_frames_ = 0;
}

Result<void> SqlDatabase::run(std::string_view query, const Json& values, std::string* rows) {
  sqlite3* db = db_.get();
  const char* next = query.data();
  const char* const end = query.data() + query.size();
  while (next < end) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, next, static_cast<int>(end - next), &raw, &tail) != SQLITE_OK) {
      return storage_error(db);
    }
    Statement statement(raw);
    next = tail;
    if (!statement) continue;  // only white space or a comment was left
    if (auto bound = bind_all(db, raw, values); !bound) return bound.error();
    // Each row is written straight as JSON text: large results (the statistics read thousands of
    // rows) skip building a JSON tree only to print it.
    std::vector<std::string> keys;
    for (int column = 0; column < sqlite3_column_count(raw); ++column) {
      std::string key;
      append_json_text(key, sqlite3_column_name(raw, column));
      keys.push_back(std::move(key) + ':');
    }
    for (;;) {
      const int step = sqlite3_step(raw);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) return storage_error(db);
      if (rows == nullptr) continue;
      if (!rows->empty()) *rows += ',';
      *rows += '{';
      for (std::size_t column = 0; column < keys.size(); ++column) {
        if (column > 0) *rows += ',';
        *rows += keys[column];
        append_column(*rows, raw, static_cast<int>(column));
      }
      *rows += '}';
    }
  }
  return {};
}

Result<std::string> SqlDatabase::execute(std::string_view query, const Json& values) {
  const sqlite3_int64 changes_before = sqlite3_total_changes64(db_.get());
  auto ran = roll_back_open_transaction(db_.get(), run(query, values, nullptr));
  checkpoint_if_due();
  if (!ran) return ran.error();
  Json result = Json::object();
  // Counted over the whole call, so a statement that changes nothing reports 0 rather than the last insert's
  // count.
  result["rowsAffected"] = sqlite3_total_changes64(db_.get()) - changes_before;
  result["lastInsertId"] = sqlite3_last_insert_rowid(db_.get());
  return result.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Result<std::string> SqlDatabase::select(std::string_view query, const Json& values) {
  std::string rows;
  auto ran = roll_back_open_transaction(db_.get(), run(query, values, &rows));
  checkpoint_if_due();
  if (!ran) return ran.error();
  return '[' + rows + ']';
}

}  // namespace ombrel
