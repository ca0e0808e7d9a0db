#pragma once
// The release manifest ("latest.json"): the newest version and, per target, where its archive is and the
// archive's minisign signature.

#include <string>
#include <string_view>

#include "core/result.hpp"

namespace ombrel {

struct Release {
  std::string version{};
  std::string notes{};
  std::string pub_date{};
  std::string url{};        // always https://
  std::string signature{};  // base64 of the whole minisign signature file
};

// Reads "version", "notes", "pub_date" and platforms[target]'s "url" and "signature". A manifest without an
// entry for `target`, or whose archive is not on HTTPS, is refused.
Result<Release> parse_release_manifest(std::string_view json_text, std::string_view target);

}  // namespace ombrel
