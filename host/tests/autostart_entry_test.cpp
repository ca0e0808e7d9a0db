/*
 * Checks the autostart entry from a single quoted argument up to the file on disk. The early tests
 * work on text alone: a path is quoted and read back through a small parser, the whole entry is
 * compared line by line, and the folder is worked out from a map that stands in for the
 * environment. The fixture near the end writes, replaces and removes a real entry below a
 * temporary folder made anew for each test. It takes the text function's result as the expected
 * file content, so the literal entry text is pinned in one place.
 */
#include "workspace/autostart_entry.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ombrel {
namespace {

namespace fs = std::filesystem;

// Reads an Exec value back the way a session starter does: the string escapes first, then the quoting,
// then "%%". Only what the writer may produce is understood.
std::vector<std::string> read_exec(const std::string& value) {
  // The first pass turns two backslashes into one: the index skips ahead and the second one is
  // appended. A lone backslash is kept.
  std::string unescaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') ++i;
    unescaped += value[i];
  }
  std::vector<std::string> args;
  std::string arg;
  bool quoted = false;
  // The second pass must run on the result of the first. Four backslashes in the value become two
  // above and a single one here; doing only one of the passes would leave two.
  for (std::size_t i = 0; i < unescaped.size(); ++i) {
    const char c = unescaped[i];
    // Tested before the quote character, so an escaped quote stays in the argument and does not
    // end the quoting. Outside quotes a backslash is an ordinary character.
    if (quoted && c == '\\' && i + 1 < unescaped.size()) {
      arg += unescaped[++i];
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
      // Applies inside quotes as well as outside. A "%" without a second one falls through and is
      // kept.
      arg += '%';
      ++i;
    } else if (c == ' ' && !quoted) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += c;
    }
  }
  // The last argument has no space after it to trigger the push in the loop. An empty value
  // therefore reads back as one empty argument, not as none.
  args.push_back(arg);
  return args;
}

TEST(AutostartEntry, QuotesExecArgumentsSoTheyReadBackUnchanged) {
  // The values are the raw text of the entry. A "$", a quote or a backtick gets two backslashes:
  // one from the quoting, doubled by the string escape. A backslash needs four for the same
  // reason. Neither "%" nor a non-ASCII letter brings on quotes, while a space, an apostrophe or
  // ";" does.
  const struct {
    const char* path;
    const char* value;
  } cases[] = {
      {"/usr/bin/ombrel", "/usr/bin/ombrel"},
      {"/home/zoë/bin/ombrel", "/home/zoë/bin/ombrel"},
      {"/opt/My Apps/ombrel", R"("/opt/My Apps/ombrel")"},
      {"/opt/100%/ombrel", "/opt/100%%/ombrel"},
      {"/opt/a b/100%", R"("/opt/a b/100%%")"},
      {"/opt/it's/ombrel", R"("/opt/it's/ombrel")"},
      {R"(/opt/say "hi"/ombrel)", R"("/opt/say \\"hi\\"/ombrel")"},
      {"/opt/$HOME/ombrel", R"("/opt/\\$HOME/ombrel")"},
      {"/opt/`id`/ombrel", R"("/opt/\\`id\\`/ombrel")"},
      {R"(/opt/back\slash/ombrel)", R"("/opt/back\\\\slash/ombrel")"},
      {"/opt/a;b|c&d/ombrel", R"("/opt/a;b|c&d/ombrel")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto value = quote_exec_argument(c.path);
    ASSERT_TRUE(value.ok()) << value.error().text;
    EXPECT_EQ(*value, c.value);
    // Compared with a list of exactly one argument, so a space left unquoted would show up as a
    // second one.
    EXPECT_EQ(read_exec(*value), std::vector<std::string>{c.path});
  }
}

TEST(AutostartEntry, RefusesArgumentsNoEntryCanCarry) {
  // A line break would let the path add an Exec line of its own. Tab and 0x7f are control
  // characters, 0xff and 0xfe do not occur in UTF-8, and 0xc3 opens a sequence that is then cut
  // short.
  const std::vector<std::string> paths = {"/opt/a\nExec=/bin/sh", "/opt/a\tb", "/opt/\x7f",
                                          "/opt/\xff\xfe/ombrel", "/opt/\xc3"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const auto value = quote_exec_argument(path);
    ASSERT_FALSE(value.ok());
    EXPECT_EQ(value.error().kind, ErrorKind::invalid_argument);
  }
}

TEST(AutostartEntry, TheEntryStartsTheExecutableByItsAbsolutePath) {
  const auto text = autostart_entry_text("/opt/My Apps/ombrel");
  ASSERT_TRUE(text.ok()) << text.error().text;
  EXPECT_EQ(*text,
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Ombrel\n"
            "Comment=Focus timer\n"
            "Exec=\"/opt/My Apps/ombrel\"\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
  // Ties the writer to the reader: the text just produced must itself count as switched on.
  EXPECT_TRUE(entry_starts_at_login(*text));
  for (const char* relative : {"ombrel", "bin/ombrel", ""}) {
    SCOPED_TRACE(relative);
    EXPECT_FALSE(autostart_entry_text(relative).ok());
  }
}

TEST(AutostartEntry, TheExecutableIsTheLinkWithoutTheDeletedMark) {
  EXPECT_EQ(installed_executable("/usr/bin/ombrel"), "/usr/bin/ombrel");
  EXPECT_EQ(installed_executable("/opt/My Apps/ombrel (deleted)"), "/opt/My Apps/ombrel");
  // Cutting the mark off here would leave an empty path, so the text comes back whole.
  EXPECT_EQ(installed_executable(" (deleted)"), " (deleted)");
}

TEST(AutostartEntry, TheFolderFollowsTheXdgRules) {
  using Env = std::map<std::string, std::string>;
  // XDG_CONFIG_HOME counts only when it is absolute; an empty or relative value falls back to
  // ".config" below HOME. HOME must be absolute too, otherwise there is no folder.
  const struct {
    Env env;
    std::optional<fs::path> dir;
  } cases[] = {
      {{{"XDG_CONFIG_HOME", "/xdg"}, {"HOME", "/home/u"}}, fs::path("/xdg/autostart")},
      {{{"XDG_CONFIG_HOME", "/my config"}}, fs::path("/my config/autostart")},
      {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/u"}}, fs::path("/home/u/.config/autostart")},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, fs::path("/home/u/.config/autostart")},
      {{{"HOME", "/home/u"}}, fs::path("/home/u/.config/autostart")},
      {{{"HOME", "home/u"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Keeps unset and empty apart: a missing name gives nullopt, a variable set to "" gives an
    // empty string.
    const EnvLookup env = [&c](const char* name) -> std::optional<std::string> {
      const auto found = c.env.find(name);
      if (found == c.env.end()) return std::nullopt;
      return found->second;
    };
    SCOPED_TRACE(c.dir ? c.dir->string() : "none");
    EXPECT_EQ(autostart_dir(env), c.dir);
  }
}

TEST(AutostartEntry, AnEntryHiddenOrSwitchedOffDoesNotStartTheProgram) {
  // Only the switches decide, so an entry without Exec still counts as starting. Spaces around "="
  // and a trailing carriage return are tolerated, and Hidden in another group, as in the last row,
  // has no effect.
  const struct {
    const char* text;
    bool starts;
  } cases[] = {
      {"[Desktop Entry]\nExec=/usr/bin/ombrel\n", true},
      {"[Desktop Entry]\nHidden=true\n", false},
      {"[Desktop Entry]\nHidden = true\r\n", false},
      {"[Desktop Entry]\nHidden=false\n", true},
      {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
      {"[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(entry_starts_at_login(c.text), c.starts);
  }
}

class AutostartFiles : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so it needs a writable buffer of its own.
    std::string pattern = (fs::temp_directory_path() / "ombrel-autostart-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    // Neither of the two levels is created here, so enabling has to make both.
    dir_ = root_ / "config home" / "autostart";
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root_;
  fs::path dir_;
};

TEST_F(AutostartFiles, EnableWritesTheEntryAndDisableRemovesIt) {
  EXPECT_FALSE(autostart_enabled(dir_));

  const std::string exe = "/opt/My Apps/ombrel";
  ASSERT_TRUE(enable_autostart(dir_, exe).ok());
  const fs::path entry = dir_ / "ombrel.desktop";
  EXPECT_EQ(read(entry), *autostart_entry_text(exe));
  struct stat info {};
  ASSERT_EQ(stat(entry.c_str(), &info), 0);
  // The mask drops the file type bits from st_mode, leaving the permissions: writable by the
  // owner, readable by everyone.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_TRUE(autostart_enabled(dir_));

  // Enabling again replaces the entry, here with the executable's new place, and leaves nothing else.
  ASSERT_TRUE(enable_autostart(dir_, "/usr/bin/ombrel").ok());
  EXPECT_EQ(read(entry), *autostart_entry_text("/usr/bin/ombrel"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  ASSERT_TRUE(disable_autostart(dir_).ok());
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_FALSE(autostart_enabled(dir_));
  // Disabling what is not there is no failure.
  EXPECT_TRUE(disable_autostart(dir_).ok());
}

TEST_F(AutostartFiles, AnEntryTheUserHidIsNotEnabled) {
  fs::create_directories(dir_);
  // The unnamed stream is closed at the end of this statement, so the text is on disk before it is
  // read.
  std::ofstream(dir_ / "ombrel.desktop") << "[Desktop Entry]\nExec=/usr/bin/ombrel\nHidden=true\n";
  EXPECT_FALSE(autostart_enabled(dir_));
}

TEST_F(AutostartFiles, FailuresLeaveNothingBehind) {
  // The folder's place is taken by a file: nothing can be created there.
  fs::create_directories(dir_.parent_path());
  std::ofstream(dir_) << "not a folder";
  const auto blocked = enable_autostart(dir_, "/usr/bin/ombrel");
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error().kind, ErrorKind::storage);

  // A path no entry can carry writes nothing at all.
  const fs::path other = root_ / "other";
  // The path has to be checked before the folder is made: the folder itself must be absent, not
  // just the entry.
  EXPECT_FALSE(enable_autostart(other, "/opt/a\nb").ok());
  EXPECT_FALSE(fs::exists(other));
  EXPECT_FALSE(enable_autostart(other, "relative/ombrel").ok());
  EXPECT_FALSE(fs::exists(other));
}

}  // namespace
}  // namespace ombrel
