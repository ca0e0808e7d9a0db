/*
 * Tells whether a file starts with SQLite's header, and moves one that does not out of the way
 * together with its log files. The path check reads at most 16 bytes and hands them, with the file
 * size, to the byte check, which decides. Moving renames the companions before the database and
 * stops at the first rename that fails, so a companion that will not move leaves the database
 * under its own name.
 */
#include "storage/damaged_database.hpp"

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace ombrel {

namespace {

// The explicit length keeps the closing zero byte: 15 characters and the zero make 16.
constexpr std::string_view kHeader{"SQLite format 3\0", kHeaderSize};
constexpr std::array<std::string_view, 2> kCompanions{"-wal", "-shm"};

std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix) {
  return std::filesystem::path(file.string() + std::string(suffix));
}

}  // namespace

bool fails_header_check(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  // Absent or empty: SQLite starts a new database there.
  if (error || size == 0) return false;
  std::ifstream in(file, std::ios::binary);
  // Unreadable: opening it fails on its own, and nothing is merged into it.
  if (!in) return false;
  std::array<char, kHeader.size()> start{};
  // A shorter file fills only part of the array: with 10 bytes gcount() is 10, and that view fails
  // the check by its length.
  in.read(start.data(), start.size());
  return fails_header_check(std::string_view(start.data(), static_cast<std::size_t>(in.gcount())), size);
}

bool fails_header_check(std::string_view first_bytes, std::uintmax_t size) {
  if (size == 0) return false;
  return first_bytes.size() < kHeader.size() ||
         std::memcmp(first_bytes.data(), kHeader.data(), kHeader.size()) != 0;
}

Result<std::optional<std::filesystem::path>> set_aside_if_damaged(const std::filesystem::path& file,
                                                                  std::string_view stamp) {
  if (!fails_header_check(file)) return std::optional<std::filesystem::path>{};
  auto aside = set_aside(file, stamp);
  if (!aside) return aside.error();
  return std::optional<std::filesystem::path>{std::move(*aside)};
}

Result<std::filesystem::path> set_aside(const std::filesystem::path& file, std::string_view stamp) {
  const std::string aside_suffix = ".damaged-" + std::string(stamp);
  const auto aside = with_suffix(file, aside_suffix);
  // The log first: a log left beside a fresh file would be merged into it.
  for (const std::string_view companion : kCompanions) {
    const auto from = with_suffix(file, companion);
    std::error_code error;
    if (!std::filesystem::exists(from, error)) continue;
    // The suffix goes after the new name, as in "a.db.damaged-S-wal", so the moved log still
    // matches the moved database.
    std::filesystem::rename(from, with_suffix(aside, companion), error);
    if (error)
      return Error{ErrorKind::storage, "cannot move aside " + from.string() + ": " + error.message()};
  }
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  if (error) return Error{ErrorKind::storage, "cannot move aside " + file.string() + ": " + error.message()};
  return aside;
}

}  // namespace ombrel
