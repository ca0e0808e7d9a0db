#pragma once
// The updater: asks the release manifest for a newer version, checks its signature's trusted comment,
// downloads its archive beside the running executable while hashing it, and only once the signature holds
// and the file is an executable for this machine renames it over the executable.

#include <cstddef>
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
};

// What the update routine asks of an updater.
class UpdaterPort {
 public:
  virtual ~UpdaterPort() = default;
  // Whether an update could be installed at all (the executable's folder is writable); a storage error
  // when not.
  virtual Result<void> can_install() = 0;
  // A release newer than the running version and than the one installed and `waiting`, nullopt when
  // there is none, or an error.
  virtual Result<std::optional<Release>> check(const std::optional<std::string>& waiting) = 0;
  // Verify, download, verify, install; nothing is replaced unless every check passed.
  virtual Result<void> download_and_install(const Release& release) = 0;
};

class Updater final : public UpdaterPort {
 public:
  Updater(UpdateSettings settings, MinisignPublicKey key, HttpsPort& https, std::filesystem::path executable)
      : settings_(std::move(settings)), key_(key), https_(https), executable_(std::move(executable)) {}

  Result<void> can_install() override;
  Result<std::optional<Release>> check(const std::optional<std::string>& waiting) override;
  Result<void> download_and_install(const Release& release) override;

 private:
  Result<MinisignSignature> signature_for(const Release& release) const;

  UpdateSettings settings_;
  MinisignPublicKey key_;
  HttpsPort& https_;
  std::filesystem::path executable_;
};

// "Get the updater": fails without an HTTPS endpoint ending in "/latest.json", a valid public key, or a known
// executable.
Result<std::unique_ptr<UpdaterPort>> make_updater(const UpdateSettings& settings, HttpsPort& https,
                                                  const std::optional<std::filesystem::path>& executable);

}  // namespace ombrel
