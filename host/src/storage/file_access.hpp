#pragma once
// Which of the database's files the process may write right now. SQLite maps the "-shm" file into memory
// and writes it directly: a write to it after it became read-only (made immutable, a file system remounted
// read-only after an error) raises SIGBUS instead of failing. A connection is therefore used only while
// the files are as writable as when it was opened.

#include <filesystem>

namespace ombrel {

// One flag per file: the database, its "-wal" and its "-shm". A file that does not exist counts as
// writable when its folder is (SQLite creates it).
struct FileAccess {
  bool database = false;
  bool log = false;
  bool shared_memory = false;

  bool all() const { return database && log && shared_memory; }
  bool operator==(const FileAccess&) const = default;
};

FileAccess file_access(const std::filesystem::path& database);

// SQLite creates the "-wal" and "-shm" files with the database's mode of that moment: made while the
// database could only be read, they would keep every later connection from writing once the database can
// be written again. Once it can, one the process cannot write takes its mode (only the owner of the file
// can change it; nothing else is tried).
void give_companions_the_database_mode(const std::filesystem::path& database);

}  // namespace ombrel
