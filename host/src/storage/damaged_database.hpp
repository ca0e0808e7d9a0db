#pragma once
// A database file that does not start with SQLite's header is not ours to open: SQLite would merge a
// write-ahead log beside it into whatever is there and delete the log, losing both. Such a file and its
// log are moved aside, under one name with the moment they were found, so that a fresh database can start
// and the old bytes stay for whoever wants to look at them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/result.hpp"

namespace ombrel {

// Whether `file` exists, is not empty and fails the header check. Opens the file: never call it while the
// process has a connection to it, since closing any descriptor of a file drops every POSIX lock the process
// holds on it, SQLite's among them (SqlDatabase::damaged reads through SQLite's own descriptor).
bool fails_header_check(const std::filesystem::path& file);
// The same check on the first bytes of a file of `size` bytes.
bool fails_header_check(std::string_view first_bytes, std::uintmax_t size);
inline constexpr std::size_t kHeaderSize = 16;

// Moves a file that fails the header check, with its "-wal" and "-shm" companions, to names ending in
// ".damaged-" and `stamp`; answers the new name of the database file, or nullopt when it passed (or is
// absent). Fails when the file cannot be moved, so that nothing opens it.
Result<std::optional<std::filesystem::path>> set_aside_if_damaged(const std::filesystem::path& file,
                                                                  std::string_view stamp);

// Moves the file and its companions aside without looking at it: it was found damaged already.
Result<std::filesystem::path> set_aside(const std::filesystem::path& file, std::string_view stamp);

}  // namespace ombrel
