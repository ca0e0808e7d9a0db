#include "update/updater.hpp"

#include <elf.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "update/install_in_place.hpp"
#include "update/version_order.hpp"

namespace ombrel {

namespace {

Error refused(std::string text) { return Error{ErrorKind::invalid_argument, std::move(text)}; }

// A stored release time further ahead of the clock than this is damage (or the clock was set back):
// trusted, it would refuse every release to come.
constexpr std::int64_t kClockSlackSeconds = std::int64_t{24} * 60 * 60;

std::optional<std::int64_t> signed_time(const MinisignSignature& signature) {
  const auto text = trusted_comment_value(signature.trusted_comment, "timestamp");
  if (!text || text->empty() ||
      !std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::int64_t seconds = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), seconds);
  if (error != std::errc{} || end != text->data() + text->size()) return std::nullopt;
  return seconds;
}

}  // namespace

Result<void> Updater::can_install() {
  // Creating the staging file an install starts with is the test itself, so the answer concerns
  // the executable's folder, not the executable.
  auto staged = StagedFile::beside(executable_);
  if (!staged) return staged.error();
  return {};
}

Result<bool> Updater::hold() {
  if (lock_) return true;
  auto taken = UpdateLock::try_take(executable_);
  if (!taken) return taken.error();
  if (!taken->has_value()) return false;
  lock_.emplace(std::move(**taken));
  record_ = lock_->read();
  return true;
}

void Updater::save() {
  if (lock_) (void)lock_->write(record_);
}

std::optional<std::string> Updater::version_on_disk() const {
  if (!record_.installed || identity_of(executable_) != record_.installed->file) return std::nullopt;
  return record_.installed->version;
}

std::optional<std::string> Updater::installed_elsewhere(const std::optional<std::string>& waiting) {
  auto on_disk = version_on_disk();
  if (!on_disk || !is_newer_version(*on_disk, settings_.running_version)) return std::nullopt;
  if (waiting && !is_newer_version(*on_disk, *waiting)) return std::nullopt;
  return on_disk;
}

std::optional<FeedRecord> Updater::history() {
  const auto found = record_.feeds.find(settings_.endpoint);
  if (found == record_.feeds.end()) return std::nullopt;
  FeedRecord feed = found->second;
  const std::int64_t now = settings_.now();
  if (feed.newest_release > now + kClockSlackSeconds) feed.newest_release = 0;
  if (feed.checked_at > now + kClockSlackSeconds) feed.checked_at = 0;
  return feed;
}

Result<std::optional<Release>> Updater::check(const std::optional<std::string>& waiting) {
  auto text = https_.fetch_text(settings_.endpoint, settings_.max_manifest_bytes);
  if (!text) return text.error();
  auto release = parse_release_manifest(*text, settings_.target);
  if (!release) return release.error();
  // Even a manifest that offers nothing new is the feed's signed word: a replayed old one must not pass
  // for "nothing new".
  const auto signature = signature_for(*release);
  if (!signature) return signature.error();
  const auto released = signed_time(*signature);
  if (!released) return refused("signature names no time");
  if (const auto seen = history(); seen && *released < seen->newest_release) {
    return refused("manifest older than one already seen");
  }
  record_.feeds[settings_.endpoint] = FeedRecord{.newest_release = *released, .checked_at = settings_.now()};
  save();

  const auto on_disk = version_on_disk();
  if (!is_offered_update(release->version, settings_.running_version, waiting) ||
      (on_disk && !is_newer_version(release->version, *on_disk))) {
    return std::optional<Release>{};
  }
  return std::optional<Release>{std::move(*release)};
}

// Everything the signature says is checked before a byte of the archive is fetched: a forged or misdirected
// signature costs no download.
Result<MinisignSignature> Updater::signature_for(const Release& release) const {
  auto signature = parse_minisign_signature(release.signature);
  if (!signature) return signature.error();
  // This must come before the comment's fields are read below: until the key vouches for the
  // comment, its version and target prove nothing.
  if (auto genuine = verify_signature_comment(*signature, key_); !genuine) return genuine.error();
  // A validly signed older release offered under a newer version is refused here, and so is a file signed
  // for another target.
  if (trusted_comment_value(signature->trusted_comment, "version") != release.version) {
    return refused("signature names another version");
  }
  if (trusted_comment_value(signature->trusted_comment, "target") != settings_.target) {
    return refused("signature names another target");
  }
  return signature;
}

Result<void> Updater::download_into(StagedFile& staged, const Release& release,
                                    const MinisignSignature& signature) {
  ArchiveHasher hasher;
  Result<void> written;
  std::size_t received = 0;
  auto fetched = https_.fetch_stream(release.url, settings_.max_archive_bytes, [&](std::string_view chunk) {
    // Our own cap, whatever the server claims the size is.
    received += chunk.size();
    if (received > settings_.max_archive_bytes) written = refused("archive too large");
    if (written) written = staged.append(chunk);
    if (written) hasher.update(chunk);
    return written.ok();
  });
  if (!written) return written.error();
  if (!fetched) return fetched.error();
  if (auto verified = verify_archive_digest(hasher.digest(), signature, key_); !verified) {
    return verified.error();
  }
  if (auto runnable = check_executable_header(staged.head(sizeof(Elf64_Ehdr)), settings_.machine);
      !runnable) {
    return runnable.error();
  }
  return staged.install_over(executable_);
}

Result<void> Updater::download_and_install(const Release& release) {
  if (!release.url.starts_with("https://")) return refused("archive is not on HTTPS");
  const auto signature = signature_for(release);
  if (!signature) return signature.error();
  const std::filesystem::path folder = executable_.parent_path();
  // The same release on a disk with no more room than when it did not fit would not fit again.
  if (const auto& full = record_.no_space; full && full->version == release.version) {
    const auto free = free_bytes(folder);
    if (free && *free <= full->free_bytes) return Error{ErrorKind::no_space, "disk still full"};
  }

  Result<void> installed;
  {
    auto staged = StagedFile::beside(executable_);
    if (!staged) return staged.error();
    installed = download_into(*staged, release, *signature);
  }  // a file that did not go in is gone before the free space is measured
  if (!installed) {
    if (installed.error().kind == ErrorKind::no_space) {
      record_.no_space = NoSpaceRecord{release.version, free_bytes(folder).value_or(0)};
      save();
    }
    return installed;
  }
  if (const auto file = identity_of(executable_)) record_.installed = InstalledRecord{release.version, *file};
  record_.no_space.reset();
  save();
  return {};
}

Result<std::unique_ptr<UpdaterPort>> make_updater(const UpdateSettings& settings, HttpsPort& https,
                                                  const std::optional<std::filesystem::path>& executable) {
  if (!settings.endpoint.starts_with("https://") || !settings.endpoint.ends_with("/latest.json")) {
    return Error{ErrorKind::not_available, "no update endpoint"};
  }
  const auto key = parse_minisign_public_key(settings.public_key);
  if (!key) return Error{ErrorKind::not_available, "no update key"};
  if (!executable || executable->empty()) return Error{ErrorKind::not_available, "executable unknown"};
  // The settings and the path are copied, but `https` is kept by reference and must outlive the
  // updater.
  return std::unique_ptr<UpdaterPort>(std::make_unique<Updater>(settings, *key, https, *executable));
}

}  // namespace ombrel
