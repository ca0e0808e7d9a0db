/*
 * Stores the updater's record as JSON in a hidden file beside the executable, and uses that same
 * file as the lock between processes. A caller takes the lock with `try_take`, then reads and
 * writes through the object it gets, so the descriptor that holds the lock also carries the data.
 * Writing goes through `dump_update_record` and reading through `parse_update_record`, which must
 * agree on member names.
 */
#include "update/update_record.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/json.hpp"

namespace ombrel {

namespace {

Error failed(std::string text) { return Error{ErrorKind::storage, std::move(text)}; }

// Nullopt for a missing member, a non-integer or, when T is unsigned, a negative number: -1 read
// as uint64_t would otherwise wrap to a huge value.
template <typename T>
std::optional<T> number_member(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  if constexpr (std::is_unsigned_v<T>) {
    if (!found->is_number_unsigned()) return std::nullopt;
  }
  return found->get<T>();
}

std::optional<std::string> text_member(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// All five members or nothing: part of a file identity cannot tell one file from another.
std::optional<InstalledRecord> installed_from(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto version = text_member(json, "version");
  const auto device = number_member<std::uint64_t>(json, "device");
  const auto inode = number_member<std::uint64_t>(json, "inode");
  const auto size = number_member<std::uint64_t>(json, "size");
  const auto modified = number_member<std::int64_t>(json, "modified_ns");
  if (!version || !device || !inode || !size || !modified) return std::nullopt;
  return InstalledRecord{*version, FileIdentity{*device, *inode, *size, *modified}};
}

// Negative times are refused, which also catches a number too large for int64_t: 2^63 converts to
// a negative value.
std::optional<FeedRecord> feed_from(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto newest = number_member<std::int64_t>(json, "newest_release");
  const auto checked = number_member<std::int64_t>(json, "checked_at");
  if (!newest || !checked || *newest < 0 || *checked < 0) return std::nullopt;
  return FeedRecord{*newest, *checked};
}

std::optional<NoSpaceRecord> no_space_from(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto version = text_member(json, "version");
  const auto free = number_member<std::uint64_t>(json, "free_bytes");
  if (!version || !free) return std::nullopt;
  return NoSpaceRecord{*version, *free};
}

}  // namespace

std::string dump_update_record(const UpdateRecord& record) {
  Json json = Json::object();
  if (const auto& installed = record.installed) {
    json["installed"] = {{"version", installed->version},
                         {"device", installed->file.device},
                         {"inode", installed->file.inode},
                         {"size", installed->file.size},
                         {"modified_ns", installed->file.modified_ns}};
  }
  Json feeds = Json::object();
  for (const auto& [endpoint, feed] : record.feeds) {
    feeds[endpoint] = {{"newest_release", feed.newest_release}, {"checked_at", feed.checked_at}};
  }
  json["feeds"] = std::move(feeds);
  if (const auto& no_space = record.no_space) {
    json["no_space"] = {{"version", no_space->version}, {"free_bytes", no_space->free_bytes}};
  }
  return json.dump() + "\n";
}

// Each member is parsed on its own, so a bad feed entry is dropped while its neighbours stay.
UpdateRecord parse_update_record(std::string_view text) {
  UpdateRecord record;
  // With exceptions off, malformed or empty text gives a discarded value, which is no object and
  // so yields an empty record.
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) return record;
  if (const auto found = json.find("installed"); found != json.end())
    record.installed = installed_from(*found);
  if (const auto found = json.find("feeds"); found != json.end() && found->is_object()) {
    for (const auto& [endpoint, value] : found->items()) {
      if (auto feed = feed_from(value)) record.feeds[endpoint] = *feed;
    }
  }
  if (const auto found = json.find("no_space"); found != json.end()) record.no_space = no_space_from(*found);
  return record;
}

Result<std::optional<UpdateLock>> UpdateLock::try_take(const std::filesystem::path& executable) {
  const std::filesystem::path path =
      executable.parent_path() / ("." + executable.filename().string() + ".updates");
  // For `/opt/ombrel` this is `/opt/.ombrel.updates`. There is no O_TRUNC, since opening happens
  // before locking and would wipe the holder's record. O_CLOEXEC keeps a program started later
  // from inheriting the descriptor and with it the lock.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return failed("update record not opened");
  // Owns the descriptor from here, so every return below closes it.
  UpdateLock lock(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return failed("update record is no file");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return std::optional<UpdateLock>{};
    return failed("update record not lockable");
  }
  return std::optional<UpdateLock>{std::move(lock)};
}

// Closing releases the flock; a moved-from lock holds -1 and closes nothing.
UpdateLock::~UpdateLock() {
  if (fd_ >= 0) ::close(fd_);
}

UpdateRecord UpdateLock::read() const {
  // A record is a few hundred bytes; anything far larger is damage.
  std::string text(std::size_t{64} << 10, '\0');
  const ssize_t got = ::pread(fd_, text.data(), text.size(), 0);
  // A full buffer may mean more follows, so 65536 bytes read as empty; so does a newly created
  // file, with 0.
  if (got <= 0 || static_cast<std::size_t>(got) == text.size()) return {};
  text.resize(static_cast<std::size_t>(got));
  return parse_update_record(text);
}

Result<void> UpdateLock::write(const UpdateRecord& record) {
  const std::string text = dump_update_record(record);
  std::size_t done = 0;
  while (done < text.size()) {
    // A short write resumes where it stopped: after 120 of 300 bytes, the next call writes 180 at
    // offset 120.
    const ssize_t wrote = ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return failed("update record not written");
    done += static_cast<std::size_t>(wrote);
  }
  // Cuts off the tail of a longer old record: 200 bytes over 300 would leave 100 stale ones, and
  // the whole text would no longer parse.
  if (::ftruncate(fd_, static_cast<off_t>(text.size())) != 0 || ::fdatasync(fd_) != 0)
    return failed("update record not written");
  return {};
}

}  // namespace ombrel
