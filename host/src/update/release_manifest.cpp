/*
 * Turns the text of a release manifest into a Release for one target, or into an error saying
 * which part was unusable. Version, url and signature are required; notes and date fall back to
 * empty text. It checks the shape only: the signature is passed on undecoded and the version is
 * not compared with anything.
 */
#include "update/release_manifest.hpp"

#include "core/json.hpp"

namespace ombrel {

namespace {

Error refused(std::string text) { return Error{ErrorKind::invalid_argument, std::move(text)}; }

// A member that must be a non-empty text.
const std::string* text_member(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
    return nullptr;
  }
  return &found->get_ref<const std::string&>();
}

// Notes and date are shown to nobody here; a release without them is still a release.
std::string optional_text(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string{};
}

}  // namespace

Result<Release> parse_release_manifest(std::string_view json_text, std::string_view target) {
  // With exceptions turned off, malformed text yields a discarded value, which the object test
  // below refuses.
  const Json manifest = Json::parse(json_text, nullptr, false);
  if (!manifest.is_object()) return refused("manifest is not a JSON object");
  const std::string* version = text_member(manifest, "version");
  if (version == nullptr) return refused("manifest has no version");

  const auto platforms = manifest.find("platforms");
  if (platforms == manifest.end() || !platforms->is_object()) return refused("manifest has no platforms");
  // The target must equal the key exactly; there is no fallback to a similar platform.
  const auto entry = platforms->find(std::string{target});
  if (entry == platforms->end() || !entry->is_object()) return refused("no release for this target");
  const std::string* url = text_member(*entry, "url");
  const std::string* signature = text_member(*entry, "signature");
  if (url == nullptr || signature == nullptr) return refused("release without url or signature");
  if (!url->starts_with("https://")) return refused("archive is not on HTTPS");

  return Release{.version = *version,
                 .notes = optional_text(manifest, "notes"),
                 .pub_date = optional_text(manifest, "pub_date"),
                 .url = *url,
                 .signature = *signature};
}

}  // namespace ombrel
