#pragma once
// The updater: asks the release manifest for a newer version, downloads its archive beside the running
// executable, and only once the signature holds renames it over the executable.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/result.hpp"
#include "update/minisign.hpp"
#include "update/release_manifest.hpp"

namespace ombrel {

// HTTPS with certificate checks; implemented over libcurl by the shell.
class HttpsPort {
 public:
  virtual ~HttpsPort() = default;
  // The body of `url`; fails beyond `max_bytes`.
  virtual Result<std::string> fetch_text(const std::string& url, std::size_t max_bytes) = 0;
  // Writes the body of `url` into the existing file `into`; fails beyond `max_bytes`.
  virtual Result<void> fetch_file(const std::string& url, const std::filesystem::path& into,
                                  std::size_t max_bytes) = 0;
};

struct UpdateSettings {
  std::string endpoint;    // https://…/latest.json; empty: no updater
  std::string public_key;  // base64 of a minisign public key file; empty: no updater
  std::string running_version;
  std::string target;  // the key of this build under the manifest's "platforms"
  std::size_t max_manifest_bytes = std::size_t{64} << 10;
  std::size_t max_archive_bytes = std::size_t{256} << 20;
};

// What the update routine asks of an updater.
class UpdaterPort {
 public:
  virtual ~UpdaterPort() = default;
  // A strictly newer release, nullopt when there is none, or an error.
  virtual Result<std::optional<Release>> check() = 0;
  // Download, verify, install; nothing is replaced unless every check passed.
  virtual Result<void> download_and_install(const Release& release) = 0;
};

class Updater final : public UpdaterPort {
 public:
  Updater(UpdateSettings settings, MinisignPublicKey key, HttpsPort& https, std::filesystem::path executable)
      : settings_(std::move(settings)), key_(key), https_(https), executable_(std::move(executable)) {}

  Result<std::optional<Release>> check() override;
  Result<void> download_and_install(const Release& release) override;

 private:
  Result<void> verify_staged(const Release& release, const std::filesystem::path& staged);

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
