#pragma once
// The updater: asks the release manifest for a newer version, checks its signature's trusted comment (and
// that its signed time is not older than one this feed already showed), downloads its archive beside the
// running executable while hashing it, and only once the signature holds and the file is an executable for
// this machine renames it over the executable. Every process running that executable checks and installs
// in turn, and none installs what is not newer than the file another one put there.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "update/executable_format.hpp"
#include "update/minisign.hpp"
#include "update/release_manifest.hpp"
#include "update/update_record.hpp"

namespace ombrel {

// HTTPS with certificate checks; implemented over libcurl by the shell.
class HttpsPort {
 public:
  virtual ~HttpsPort() = default;
  // The body of `url`; fails beyond `max_bytes`.
  virtual Result<std::string> fetch_text(const std::string& url, std::size_t max_bytes) = 0;
  // Hands the body of `url` to `chunk` piece by piece as it arrives; fails beyond `max_bytes` or when
  // `chunk` answers false.
  virtual Result<void> fetch_stream(const std::string& url, std::size_t max_bytes,
                                    const std::function<bool(std::string_view chunk)>& chunk) = 0;
};

struct UpdateSettings {
  std::string endpoint;    // https://…/latest.json; empty: no updater
  std::string public_key;  // base64 of a minisign public key file; empty: no updater
  std::string running_version;
  std::string target;  // the key of this build under the manifest's "platforms"
  ElfIdentity machine = this_machine();
  std::size_t max_manifest_bytes = std::size_t{64} << 10;
  std::size_t max_archive_bytes = std::size_t{256} << 20;
  // The wall clock, in seconds since the epoch.
  std::function<std::int64_t()> now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
};

// What the update routine asks of an updater.
class UpdaterPort {
 public:
  virtual ~UpdaterPort() = default;
  // Whether an update could be installed at all (the executable's folder is writable); a storage error
  // when not.
  virtual Result<void> can_install() = 0;
  // True once this attempt holds the lock that has the processes running this executable check and
  // install one at a time (until the updater goes), false while another holds it, an error when there is
  // no lock to take.
  virtual Result<bool> hold() = 0;
  // A version another process installed over the executable, newer than the running one and than
  // `waiting`: a restart brings it in.
  virtual std::optional<std::string> installed_elsewhere(const std::optional<std::string>& waiting) = 0;
  // A release newer than the running version, than the one installed and `waiting` and than the file
  // now installed, nullopt when there is none, or an error (a manifest whose signature does not hold, or
  // signed before the newest one this feed showed).
  virtual Result<std::optional<Release>> check(const std::optional<std::string>& waiting) = 0;
  // Verify, download, verify, install; nothing is replaced unless every check passed. A no_space error
  // when the disk is full, also at once, without a download, while it has no more room than last time.
  virtual Result<void> download_and_install(const Release& release) = 0;
  // What the checks of this feed found so far, once the lock is held; nullopt before the first that held.
  virtual std::optional<FeedRecord> history() = 0;
};

class Updater final : public UpdaterPort {
 public:
  Updater(UpdateSettings settings, MinisignPublicKey key, HttpsPort& https, std::filesystem::path executable)
      : settings_(std::move(settings)), key_(key), https_(https), executable_(std::move(executable)) {}

  Result<void> can_install() override;
  Result<bool> hold() override;
  std::optional<std::string> installed_elsewhere(const std::optional<std::string>& waiting) override;
  Result<std::optional<Release>> check(const std::optional<std::string>& waiting) override;
  Result<void> download_and_install(const Release& release) override;
  std::optional<FeedRecord> history() override;

 private:
  Result<MinisignSignature> signature_for(const Release& release) const;
  // The version the file now at the executable's path was installed as, when the record knows it.
  std::optional<std::string> version_on_disk() const;
  Result<void> download_into(StagedFile& staged, const Release& release, const MinisignSignature& signature);
  void save();

  UpdateSettings settings_;
  MinisignPublicKey key_;
  HttpsPort& https_;
  std::filesystem::path executable_;
  std::optional<UpdateLock> lock_;
  UpdateRecord record_;  // as read under the lock
};

// "Get the updater": fails without an HTTPS endpoint ending in "/latest.json", a valid public key, or a known
// executable.
Result<std::unique_ptr<UpdaterPort>> make_updater(const UpdateSettings& settings, HttpsPort& https,
                                                  const std::optional<std::filesystem::path>& executable);

}  // namespace ombrel
