#include "app/database_move.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/setup_app.hpp"

namespace ombrel {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "ombrel-move-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::optional<std::string> read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The user's configuration folder holds the old "ombrel" folder and the application's own one.
struct Folders {
  TempDir root;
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
    if (c.old_db) {
      write(f.old_file, *c.old_db);
      // Journal files of the old database stay behind.
      write(f.user / "ombrel" / "ombrel.db-wal", "wal");
      write(f.user / "ombrel" / "ombrel.db-journal", "journal");
    }
    if (c.new_db) write(f.new_file, *c.new_db);

    move_database_once(f.app, f.user);

    EXPECT_EQ(read(f.new_file), c.expected_new) << c.name;
    EXPECT_EQ(read(f.old_file), c.old_db) << c.name << ": the old file stays as it was";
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
    void (*arrange)(Folders&);
    bool app_resolved;
    bool user_resolved;
  };
  const Case cases[] = {
      {"application folder unresolved", [](Folders&) {}, false, true},
      {"user folder unresolved", [](Folders&) {}, true, false},
      // The application "folder" is a file, so it cannot be created.
      {"folder cannot be created", [](Folders& f) { write(f.app, "not a folder"); }, true, true},
      // The old "file" is a folder, so it cannot be copied.
      {"copy fails",
       [](Folders& f) {
         fs::remove(f.old_file);
         fs::create_directories(f.old_file);
       },
       true, true},
  };
  for (const auto& c : cases) {
    Folders f;
    write(f.old_file, "old data");
    c.arrange(f);
    move_database_once(c.app_resolved ? std::optional(f.app) : std::nullopt,
                       c.user_resolved ? std::optional(f.user) : std::nullopt);
    EXPECT_FALSE(fs::is_regular_file(f.new_file)) << c.name;
    if (fs::is_directory(f.app)) {
      EXPECT_TRUE(fs::is_empty(f.app)) << c.name << ": no partial copy is left";
    }
  }
}

// Start-up runs the copy before it looks for the main window, with the platform's folders.
class FolderPlatform : public StartupPlatform {
 public:
  explicit FolderPlatform(const Folders& folders) : folders_(folders) {}
  void set_accessory_policy() override {}
  bool has_window(std::string_view) override { return false; }
  std::optional<MonitorInfo> primary_monitor() override { return std::nullopt; }
  bool move_window(std::string_view, int, int) override { return false; }
  bool set_ignore_pointer(std::string_view, bool) override { return false; }
  std::optional<fs::path> app_config_dir() override { return folders_.app; }
  std::optional<fs::path> user_config_dir() override { return folders_.user; }

 private:
  const Folders& folders_;
};

TEST(DatabaseMove, SetupAppCopiesBeforeLookingForTheMainWindow) {
  Folders f;
  write(f.old_file, "old data");
  FolderPlatform platform(f);
  const auto started = setup_app(platform, std::make_shared<Zone>());
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().text, "main window");
  EXPECT_EQ(read(f.new_file), "old data");
}

}  // namespace
}  // namespace ombrel
