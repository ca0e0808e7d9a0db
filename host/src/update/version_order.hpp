#pragma once
// Which release is newer: semantic-version precedence (numeric fields compared as numbers, a pre-release
// before its release, build metadata ignored).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {

struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers after "-"; empty for a release
};

// The longest version text taken: a version is shown as it stands in the menu and a notification. The
// release tool refuses a longer one too.
inline constexpr std::size_t kMaxVersionLength = 64;

// MAJOR.MINOR.PATCH with an optional "-pre.release" and "+build" (identifiers of digits, letters and '-'),
// at most kMaxVersionLength characters; nullopt for anything else.
std::optional<Version> parse_version(std::string_view text);

// Negative, zero or positive as `a` precedes, equals or follows `b`.
int compare_versions(const Version& a, const Version& b);

// Whether `offered` is strictly newer than `running`; a text that is no version is never newer.
bool is_newer_version(std::string_view offered, std::string_view running);

// Whether `offered` may be installed: newer than the running version and than one installed and `waiting`
// for a restart, and a release (not a pre-release) when the running version is a release.
bool is_offered_update(std::string_view offered, std::string_view running,
                       const std::optional<std::string>& waiting);

}  // namespace ombrel
