#pragma once
// What the updater keeps beside the executable, shared by every process that runs it, and the lock that
// lets one of them at a time check and install: the version the last install put there (with the file's
// identity, so a file replaced by other means is not taken for it), per feed the newest signed release
// time seen and when a check last held, and a release the disk had no room for. A damaged record reads
// as empty, member by member: that costs the protection it gave, never the updates themselves.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "update/install_in_place.hpp"

namespace ombrel {

struct InstalledRecord {
  std::string version;
  FileIdentity file;
};

// Seconds since the epoch.
struct FeedRecord {
  std::int64_t newest_release = 0;  // the newest signed timestamp of its manifests
  std::int64_t checked_at = 0;      // the last check whose manifest held
};

struct NoSpaceRecord {
  std::string version;
  std::uint64_t free_bytes = 0;  // what the disk had left once the attempt's file was gone
};

struct UpdateRecord {
  std::optional<InstalledRecord> installed;
  std::map<std::string, FeedRecord> feeds;  // by endpoint: timestamps order releases within one feed only
  std::optional<NoSpaceRecord> no_space;
};

std::string dump_update_record(const UpdateRecord& record);
UpdateRecord parse_update_record(std::string_view text);

class UpdateLock {
 public:
  // The lock beside `executable` when no other process holds it, nullopt while one does, a storage error
  // when its file cannot be opened.
  static Result<std::optional<UpdateLock>> try_take(const std::filesystem::path& executable);

  UpdateLock(UpdateLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UpdateLock& operator=(UpdateLock&&) = delete;
  UpdateLock(const UpdateLock&) = delete;
  UpdateLock& operator=(const UpdateLock&) = delete;
  ~UpdateLock();

  UpdateRecord read() const;
  // In place: a rename would hand the other processes a file nobody holds locked. A write cut short
  // reads back as a damaged record.
  Result<void> write(const UpdateRecord& record);

 private:
  explicit UpdateLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace ombrel
