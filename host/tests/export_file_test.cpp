#include "workspace/export_file.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ombrel {
namespace {

namespace fs = std::filesystem;

class ExportFile : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // and not a literal.
    std::string pattern = (fs::temp_directory_path() / "ombrel-export-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
};

// Every name the page may send: what is written, or the reply when nothing may be.
TEST_F(ExportFile, NamesTheFileWithSeparatorsReplacedOrRefusesWithTheSystemsText) {
  using namespace std::string_literals;
  const struct {
    std::string given;
    std::string written;  // empty: refused
    std::string error;
  } cases[] = {
      {"ombrel-export-2024-05-06.json", "ombrel-export-2024-05-06.json", ""},
      {"a/b\\c.json", "a_b_c.json", ""},
      {"../escape.json", ".._escape.json", ""},
      {"..", "", "write failed: Is a directory"},  // the joined path is a folder
      {".", "", "write failed: Is a directory"},
      {"", "", "write failed: Is a directory"},
      // Cut at the NUL, the name would write "a" instead.
      {"a\0b.json"s, "", "write failed: Invalid argument"},
      {std::string(300, 'x'), "", "write failed: File name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given.size() > 40 ? std::to_string(c.given.size()) + " characters" : c.given);
    // Start each row with an empty folder, so that the checks for an empty folder or a single
    // entry judge this row alone.
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    const auto path = write_export(folder_, c.given, R"({"sessions":[]})");
    if (c.written.empty()) {
      ASSERT_FALSE(path) << *path;
      EXPECT_EQ(path.error().kind, ErrorKind::storage);
      EXPECT_EQ(path.error().text, c.error);
      EXPECT_TRUE(fs::is_empty(folder_)) << "a refused export left a file behind";
    } else {
      ASSERT_TRUE(path) << path.error().text;
      // The returned path carries the replaced name: for "a/b\c.json" it ends in "a_b_c.json".
      EXPECT_EQ(*path, (folder_ / c.written).string());
      EXPECT_EQ(read(folder_ / c.written), R"({"sessions":[]})");
      // A count of one shows that no temporary file stays beside the export.
      EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    }
  }
}

TEST_F(ExportFile, TheFileHasTheModeTheUmaskAllows) {
  // New files ask for 0666 and lose the mask's bits: 077 leaves 0600, 022 leaves 0644.
  for (const mode_t mask : {mode_t{077}, mode_t{022}}) {
    SCOPED_TRACE(mask);
    // The umask belongs to the whole process, so it is put back before the assertions, which may
    // leave the test early.
    const mode_t before = ::umask(mask);
    const auto path = write_export(folder_, "a.json", "{}");
    ::umask(before);
    ASSERT_TRUE(path) << path.error().text;
    EXPECT_EQ(fs::status(*path).permissions(), static_cast<fs::perms>(0666 & ~mask));
  }
}

TEST(DownloadsFolder, TheUsersEntryElseDownloadsInTheHomeFolderMadeWhenMissing) {
  std::string pattern = (fs::temp_directory_path() / "ombrel-home-XXXXXX").string();
  const fs::path home = mkdtemp(pattern.data());
  const std::string home_text = home.string();

  const auto named = downloads_folder("/somewhere/Telechargements", home_text.c_str());
  ASSERT_TRUE(named);
  EXPECT_EQ(*named, fs::path("/somewhere/Telechargements"));
  EXPECT_FALSE(fs::exists(home / "Downloads")) << "the fallback is made only when it is used";

  // A null and an empty entry both mean no entry. The second round also finds the folder already
  // made by the first, which must succeed too.
  for (const char* entry : {static_cast<const char*>(nullptr), ""}) {
    const auto fallback = downloads_folder(entry, home_text.c_str());
    ASSERT_TRUE(fallback) << fallback.error().text;
    EXPECT_EQ(*fallback, home / "Downloads");
    EXPECT_TRUE(fs::is_directory(home / "Downloads"));
  }

  fs::remove_all(home / "Downloads");
  // The unnamed stream closes at the end of this statement, so the file is on disk before the next
  // call.
  std::ofstream(home / "Downloads") << "a file in the way";
  const auto blocked = downloads_folder(nullptr, home_text.c_str());
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().text.rfind("no downloads dir: ", 0), 0u) << blocked.error().text;

  EXPECT_FALSE(downloads_folder(nullptr, nullptr));
  fs::remove_all(home);
}

TEST_F(ExportFile, ReplacesAnEarlierExportAndLeavesNoTemporaryFile) {
  // The first text is the longer one, so writing over it without truncating would leave its tail
  // behind.
  ASSERT_TRUE(write_export(folder_, "a.json", "first version, longer"));
  ASSERT_TRUE(write_export(folder_, "a.json", "second"));
  EXPECT_EQ(read(folder_ / "a.json"), "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(ExportFile, FailuresCarryTheSystemsText) {
  // A folder already holding the target name cannot be replaced by a file.
  fs::create_directory(folder_ / "taken.json");
  const struct {
    fs::path folder;
    const char* name;
    const char* text;
  } cases[] = {
      {folder_, "taken.json", "write failed: Is a directory"},
      {folder_ / "missing", "a.json", "write failed: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto path = write_export(c.folder, c.name, "{}");
    ASSERT_FALSE(path);
    EXPECT_EQ(path.error().kind, ErrorKind::storage);
    EXPECT_EQ(path.error().text, c.text);
  }
}

}  // namespace
}  // namespace ombrel
