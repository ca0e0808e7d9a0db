/*
 * Reports write access for a database and its two log companions, and tries to repair the mode of
 * a companion the process cannot write. Both work from the paths alone and keep no state.
 */
#include "storage/file_access.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace ombrel {

namespace {

bool writable(const std::filesystem::path& file) {
  if (access(file.c_str(), W_OK) == 0) return true;
  // Absent: writable when it can be created.
  if (access(file.c_str(), F_OK) != 0) return access(file.parent_path().c_str(), W_OK | X_OK) == 0;
  return false;
}

}  // namespace

FileAccess file_access(const std::filesystem::path& database) {
  const std::string base = database.string();
  return FileAccess{writable(database), writable(base + "-wal"), writable(base + "-shm")};
}

void give_companions_the_database_mode(const std::filesystem::path& database) {
  struct stat database_status {};
  if (access(database.c_str(), W_OK) != 0 || stat(database.c_str(), &database_status) != 0) return;
  constexpr mode_t kPermissions = 0777;
  const mode_t wanted = database_status.st_mode & kPermissions;
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string companion = database.string() + suffix;
    struct stat status {};
    // Only a companion that exists, refuses writing and differs in mode is changed: beside a
    // database of 0644, a log of 0444 becomes 0644. A chmod that fails is ignored.
    if (stat(companion.c_str(), &status) == 0 && access(companion.c_str(), W_OK) != 0 &&
        (status.st_mode & kPermissions) != wanted) {
      chmod(companion.c_str(), wanted);
    }
  }
}

}  // namespace ombrel
