/*
 * Carries one update from the manifest to a replaced executable. `check` turns the manifest into
 * an offer, and `download_and_install` takes such a release through signature, download, digest
 * and header checks before the staged file takes the executable's place. Each step returns its
 * error at once, so a later step can rely on the ones before it. `make_updater` settles the
 * preconditions first: an HTTPS endpoint, a key that parses and a known executable path.
 */
#include "update/updater.hpp"

#include <elf.h>

#include <memory>

#include "update/install_in_place.hpp"
#include "update/version_order.hpp"

namespace ombrel {

namespace {

Error refused(std::string text) { return Error{ErrorKind::invalid_argument, std::move(text)}; }

}  // namespace

Result<void> Updater::can_install() {
  // Creating the staging file an install starts with is the test itself, so the answer concerns
  // the executable's folder, not the executable.
  auto staged = StagedFile::beside(executable_);
  if (!staged) return staged.error();
  return {};
}

Result<std::optional<Release>> Updater::check(const std::optional<std::string>& waiting) {
  auto text = https_.fetch_text(settings_.endpoint, settings_.max_manifest_bytes);
  if (!text) return text.error();
  auto release = parse_release_manifest(*text, settings_.target);
  if (!release) return release.error();
  if (!is_offered_update(release->version, settings_.running_version, waiting)) {
    // A successful result holding an empty optional means "nothing to offer"; callers must test
    // the result and then the optional.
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

Result<void> Updater::download_and_install(const Release& release) {
  // `make_updater` checked the scheme of the endpoint only; this URL comes out of the manifest.
  if (!release.url.starts_with("https://")) return refused("archive is not on HTTPS");
  const auto signature = signature_for(release);
  if (!signature) return signature.error();

  auto staged = StagedFile::beside(executable_);
  if (!staged) return staged.error();
  ArchiveHasher hasher;
  // Keeps the first failure inside the callback. Once it is set, later steps are skipped and the
  // false answer stops the transfer.
  Result<void> written;
  std::size_t received = 0;
  auto fetched = https_.fetch_stream(release.url, settings_.max_archive_bytes, [&](std::string_view chunk) {
    // Our own cap, whatever the server claims the size is.
    received += chunk.size();
    if (received > settings_.max_archive_bytes) written = refused("archive too large");
    if (written) written = staged->append(chunk);
    if (written) hasher.update(chunk);
    return written.ok();
  });
  // Tested before `fetched`, because a callback that answers false makes the fetch fail too, and
  // the real reason would be hidden behind the transfer's error.
  if (!written) return written.error();
  if (!fetched) return fetched.error();
  // The hasher saw the same chunks in the same order as the staged file, so this digest stands for
  // the bytes about to be installed.
  if (auto verified = verify_archive_digest(hasher.digest(), *signature, key_); !verified) {
    return verified.error();
  }
  if (auto runnable = check_executable_header(staged->head(sizeof(Elf64_Ehdr)), settings_.machine);
      !runnable) {
    return runnable.error();
  }
  return staged->install_over(executable_);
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
