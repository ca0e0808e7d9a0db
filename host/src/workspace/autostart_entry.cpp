/*
 * Builds, writes, removes and reads the desktop entry that starts the program at login.
 * `enable_autostart` has the text composed by `autostart_entry_text`, which quotes the path
 * through `quote_exec_argument`, and then replaces the file by a rename. `autostart_enabled` goes
 * the other way: it loads the file and lets `entry_starts_at_login` judge the text, so an entry
 * switched off by another program counts as disabled. No state is kept in memory; the file in the
 * folder is the setting.
 */
#include "workspace/autostart_entry.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace ombrel {
namespace {

constexpr std::string_view kDeletedSuffix = " (deleted)";
// Characters that make an Exec argument need double quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
// Characters escaped with a backslash inside the double quotes.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

// Takes the error number as an argument, since cleanup calls made before the report may overwrite
// errno.
Error file_failed(std::string_view what, int error) {
  return Error{ErrorKind::storage, std::string(what) + ": " + std::strerror(error)};
}

bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length. For E2 82 AC, 0xE2 >> 4 is 0xE, so 3 bytes, and the
    // two that follow must each have 2 as their top two bits. A stray continuation byte gives 0
    // and is refused.
    const std::size_t length = byte < 0x80           ? 1
                               : (byte >> 5) == 0x6  ? 2
                               : (byte >> 4) == 0xE  ? 3
                               : (byte >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
    }
    i += length;
  }
  return true;
}

// "\r" is trimmed as well, so an entry saved with CRLF line ends reads the same.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

Result<void> write_atomically(const std::filesystem::path& target, std::string_view text) {
  // The temporary file sits in the target's own folder because rename cannot cross file systems.
  // mkstemp overwrites the X's in `temp`, which then holds the real name for the cleanup and the
  // rename.
  std::string temp = (target.parent_path() / ".ombrel-autostart-XXXXXX").string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) return file_failed("write failed", errno);
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved before close and unlink, either of which may change errno.
      const int error = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return file_failed("write failed", error);
    }
    // write may take fewer bytes than asked; the loop goes on from where it stopped.
    written += static_cast<std::size_t>(n);
  }
  // The session starter reads it as the user, like any other entry there.
  ::fchmod(fd, 0644);
  // The content is flushed before the rename, so the final name does not come to stand for data
  // that never reached the disk. close can report a late write error, so it is checked too.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return file_failed("write failed", error);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return file_failed("write failed", error);
  }
  return {};
}

}  // namespace

std::optional<std::filesystem::path> autostart_dir(const EnvLookup& env) {
  auto base = user_config_dir(env);
  if (!base) return std::nullopt;
  return *base / "autostart";
}

std::string installed_executable(std::string_view link_text) {
  // The strict size comparison leaves a text that is nothing but the suffix as it is, instead of
  // returning an empty path.
  if (link_text.size() > kDeletedSuffix.size() && link_text.ends_with(kDeletedSuffix)) {
    link_text.remove_suffix(kDeletedSuffix.size());
  }
  return std::string(link_text);
}

Result<std::string> quote_exec_argument(std::string_view argument) {
  if (!valid_utf8(argument)) return Error{ErrorKind::invalid_argument, "exec argument is not UTF-8"};
  for (const char c : argument) {
    // Without the cast, bytes of 0x80 and above would be negative where char is signed, and every
    // non-ASCII path would be refused.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      return Error{ErrorKind::invalid_argument, "exec argument holds a control character"};
    }
  }
  // An empty argument needs quotes too, or it would vanish from the command line.
  const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
  std::string exec;
  if (quote) exec += '"';
  for (const char c : argument) {
    // "%" starts a field code in an Exec value, quoted or not, so it is doubled in both cases and
    // does not by itself call for quotes.
    if (c == '%') {
      exec += "%%";
    } else if (quote && kEscapedInQuotes.find(c) != std::string_view::npos) {
      exec += '\\';
      exec += c;
    } else {
      exec += c;
    }
  }
  if (quote) exec += '"';
  // The Exec value is also a string value, whose own escaping is undone first when it is read.
  std::string value;
  // For the path /opt/a$b, `exec` is "/opt/a\$b" in quotes and `value` is "/opt/a\\$b". One
  // backslash in the path becomes two in `exec` and four here.
  for (const char c : exec) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

Result<std::string> autostart_entry_text(std::string_view executable) {
  if (!std::filesystem::path(executable).is_absolute()) {
    return Error{ErrorKind::invalid_argument, "executable is not an absolute path"};
  }
  auto exec = quote_exec_argument(executable);
  if (!exec) return exec.error();
  // The path goes into a line-based format; since the quoting refuses control characters, it
  // cannot hold a line break that would start another key.
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Ombrel\n"
         "Comment=Focus timer\n"
         "Exec=" +
         *exec +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

// Looks for reasons to say no: a missing key leaves the entry on, and so does an empty text. Keys
// in other groups are skipped, and a commented line such as "#Hidden=true" yields the key
// "#Hidden", which matches nothing.
bool entry_starts_at_login(std::string_view text) {
  std::istringstream lines{std::string(text)};
  bool in_main_group = false;
  for (std::string line; std::getline(lines, line);) {
    const std::string_view l = trimmed(line);
    if (l.starts_with('[')) {
      in_main_group = l == "[Desktop Entry]";
      continue;
    }
    if (!in_main_group) continue;
    const auto eq = l.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = trimmed(l.substr(0, eq));
    const std::string_view value = trimmed(l.substr(eq + 1));
    if (key == "Hidden" && value == "true") return false;
    if (key == "X-GNOME-Autostart-enabled" && value == "false") return false;
  }
  return true;
}

Result<void> enable_autostart(const std::filesystem::path& dir, std::string_view executable) {
  // Composed before the folder is touched, so a refused path creates nothing.
  auto text = autostart_entry_text(executable);
  if (!text) return text.error();
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return Error{ErrorKind::storage, "create failed: " + error.message()};
  return write_atomically(dir / kAutostartFileName, *text);
}

Result<void> disable_autostart(const std::filesystem::path& dir) {
  const auto entry = dir / kAutostartFileName;
  if (::unlink(entry.c_str()) != 0 && errno != ENOENT) return file_failed("remove failed", errno);
  return {};
}

bool autostart_enabled(const std::filesystem::path& dir) {
  const auto entry = dir / kAutostartFileName;
  std::error_code error;
  // With the error code overload, a missing folder or file answers false instead of throwing.
  if (!std::filesystem::is_regular_file(entry, error)) return false;
  std::ifstream file(entry);
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  return entry_starts_at_login(text.str());
}

}  // namespace ombrel
