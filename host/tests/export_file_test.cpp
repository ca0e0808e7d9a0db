#include "workspace/export_file.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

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

TEST_F(ExportFile, WritesUnderTheFolderWithSeparatorsReplaced) {
  const struct {
    const char* given;
    const char* written;
  } cases[] = {
      {"ombrel-export-2024-05-06.json", "ombrel-export-2024-05-06.json"},
      {"../escape.json", ".._escape.json"},
      {"a\\b/c.json", "a_b_c.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const auto path = write_export(folder_, c.given, R"({"sessions":[]})");
    ASSERT_TRUE(path) << path.error().text;
    EXPECT_EQ(*path, (folder_ / c.written).string());
    EXPECT_EQ(read(folder_ / c.written), R"({"sessions":[]})");
  }
}

TEST_F(ExportFile, ReplacesAnEarlierExportAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(write_export(folder_, "a.json", "first version, longer"));
  ASSERT_TRUE(write_export(folder_, "a.json", "second"));
  EXPECT_EQ(read(folder_ / "a.json"), "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(ExportFile, FailuresCarryTheSystemsText) {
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
