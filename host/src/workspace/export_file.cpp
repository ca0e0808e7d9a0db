/*
 * Finds the Downloads folder and writes an export there under a name the caller chose.
 * `write_export` reduces the name to a single path component, writes the JSON to a temporary file
 * in the same folder, flushes it and renames it over the target. The failure paths after the
 * temporary file is opened remove it again. The answer is the written path, repaired to valid
 * UTF-8 for the reply.
 */
#include "workspace/export_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

namespace ombrel {
namespace {

Error failed(int error) {
  return Error{ErrorKind::storage, std::string("write failed: ") + std::strerror(error)};
}

// Replaces bytes that are not valid UTF-8 by U+FFFD, so the reply is always valid JSON text.
std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte < 0x80           ? 1
                         : (byte >> 5) == 0x6  ? 2
                         : (byte >> 4) == 0xE  ? 3
                         : (byte >> 3) == 0x1E ? 4
                                               : 0;
    bool ok = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; ok && k < length; ++k) ok = (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
    if (ok) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      // Only one byte is skipped, so reading resumes at the next possible character: "a", 0xFF,
      // "b" keeps both letters. A three-byte sequence cut off after two bytes gives two
      // replacement characters.
      out.append("\xEF\xBF\xBD");
      i += 1;
    }
  }
  return out;
}

}  // namespace

std::string export_file_name(std::string_view filename) {
  std::string name(filename);
  for (char& c : name) {
    // Without separators the name cannot lead into another folder: "../a" becomes ".._a".
    if (c == '/' || c == '\\') c = '_';
  }
  return name;
}

Result<std::filesystem::path> downloads_folder(const char* xdg_download, const char* home) {
  if (xdg_download != nullptr && *xdg_download != '\0') return std::filesystem::path(xdg_download);
  if (home == nullptr || *home == '\0') {
    return Error{ErrorKind::platform, "no downloads dir: the home folder is unknown"};
  }
  // Where the user's directories name no Downloads folder, desktop programs use this one.
  std::filesystem::path folder = std::filesystem::path(home) / "Downloads";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Error{ErrorKind::platform, "no downloads dir: " + error.message()};
  return folder;
}

Result<std::string> write_export(const std::filesystem::path& folder, std::string_view filename,
                                 std::string_view json) {
  // A NUL would cut the name short at the system call and write some other file.
  if (filename.find('\0') != std::string_view::npos) return failed(EINVAL);
  const std::filesystem::path target = folder / export_file_name(filename);
  std::error_code probe;
  // Catches the names the replacement leaves alone: an empty name, "." and ".." all resolve to a
  // directory. Asking now also avoids writing the whole export before the rename fails.
  if (std::filesystem::is_directory(target, probe)) return failed(EISDIR);

  // Created with 0666 so the user's umask decides who may read the export, as for any other download.
  std::string temp;
  int fd = -1;
  std::random_device random;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = (folder / (".ombrel-export-" + std::to_string(random()))).string();
    // O_EXCL makes open fail when the name exists, so no other file is overwritten. Only that
    // failure is retried with a new number; after 100 collisions the loop gives up.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return failed(errno);
  }
  if (fd < 0) return failed(EEXIST);
  std::size_t written = 0;
  while (written < json.size()) {
    const ssize_t n = ::write(fd, json.data() + written, json.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved before the cleanup calls can change errno.
      const int error = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return failed(error);
    }
    written += static_cast<std::size_t>(n);
  }
  // Flushing comes before the rename, so an existing export is replaced only once the new content
  // is on disk.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return failed(error);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return failed(error);
  }
  // Only the answer is repaired; the file on disk keeps the bytes of its name.
  return valid_utf8(target.string());
}

}  // namespace ombrel
