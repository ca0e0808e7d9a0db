#include "update/updater.hpp"

#include <memory>
#include <system_error>

#include "update/install_in_place.hpp"
#include "update/version_order.hpp"

namespace ombrel {

namespace {

Error refused(std::string text) { return Error{ErrorKind::invalid_argument, std::move(text)}; }

// Removes the staged file unless it was installed.
class StagedFile {
 public:
  explicit StagedFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~StagedFile() {
    std::error_code ignored;
    if (!installed_) std::filesystem::remove(path_, ignored);
  }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void installed() { installed_ = true; }

 private:
  std::filesystem::path path_;
  bool installed_ = false;
};

}  // namespace

Result<std::optional<Release>> Updater::check() {
  auto text = https_.fetch_text(settings_.endpoint, settings_.max_manifest_bytes);
  if (!text) return text.error();
  auto release = parse_release_manifest(*text, settings_.target);
  if (!release) return release.error();
  if (!is_newer_version(release->version, settings_.running_version)) return std::optional<Release>{};
  return std::optional<Release>{std::move(*release)};
}

Result<void> Updater::verify_staged(const Release& release, const std::filesystem::path& staged) {
  std::error_code error;
  const auto size = std::filesystem::file_size(staged, error);
  if (error || size > settings_.max_archive_bytes) return refused("archive too large");
  const auto signature = parse_minisign_signature(release.signature);
  if (!signature) return signature.error();
  // A validly signed older release offered under a newer version is refused here.
  if (!trusted_comment_names_version(signature->trusted_comment, release.version)) {
    return refused("signature names another version");
  }
  return verify_minisign(staged, *signature, key_);
}

Result<void> Updater::download_and_install(const Release& release) {
  if (!release.url.starts_with("https://")) return refused("archive is not on HTTPS");
  auto staged_path = stage_beside(executable_);
  if (!staged_path) return staged_path.error();
  StagedFile staged(std::move(*staged_path));
  if (auto fetched = https_.fetch_file(release.url, staged.path(), settings_.max_archive_bytes); !fetched) {
    return fetched.error();
  }
  if (auto verified = verify_staged(release, staged.path()); !verified) return verified.error();
  if (auto done = install_over(staged.path(), executable_); !done) return done.error();
  staged.installed();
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
  return std::unique_ptr<UpdaterPort>(std::make_unique<Updater>(settings, *key, https, *executable));
}

}  // namespace ombrel
