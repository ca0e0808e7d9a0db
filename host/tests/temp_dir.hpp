#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the test ends,
// and whole-file reads and writes for the tests that look at files.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel {

class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "ombrel-test",
                   const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The system's temporary folder if every user can pass through it and the folders above it, else /tmp: for
// a test that acts as another user (a temporary folder made by mktemp lets only its owner through).
inline std::filesystem::path temp_folder_for_every_user() {
  namespace fs = std::filesystem;
  const fs::path temp = fs::temp_directory_path();
  for (fs::path at = temp; !at.empty(); at = at.parent_path()) {
    std::error_code error;
    const fs::perms perms = fs::status(at, error).permissions();
    if (error || (perms & fs::perms::others_exec) == fs::perms::none) return "/tmp";
    if (at == at.root_path()) break;
  }
  return temp;
}

// Creates the missing folders and replaces what the file held.
inline void write_file(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// nullopt when the file cannot be read.
inline std::optional<std::string> read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace ombrel
