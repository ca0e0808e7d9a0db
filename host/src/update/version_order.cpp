/*
 * Parses version texts and orders them. parse_version cuts the text from the back: build metadata
 * is checked and dropped, pre-release identifiers are checked and kept, and what remains must be
 * three numbers. compare_versions works on the parsed form alone, while the two yes-or-no
 * questions at the end parse their texts first and answer false when the offered or running one
 * does not parse.
 */
#include "update/version_order.hpp"

#include <algorithm>
#include <charconv>

namespace ombrel {

namespace {

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::uint64_t> number(std::string_view text) {
  // Leading zeros would give two spellings of one version.
  if (!all_digits(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports a value above 18446744073709551615 as an error, so an overflowing number is
  // refused rather than wrapped.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Digits, ASCII letters and '-', nothing else: a version is shown in menus and notifications as it stands.
bool charset_ok(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

bool identifier_ok(std::string_view id) {
  // An all-digit identifier must also pass number(): "7" and "0a7" are accepted, "07" is not.
  return charset_ok(id) && (!all_digits(id) || number(id).has_value());
}

// Keeps empty parts: "1..2" gives "1", "", "2", and an empty text gives one empty part. That is
// how "1.2.3-" and "1.2.3-a..b" come to be refused. The parts are views into `text` and live no
// longer than its characters.
std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(by, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

int compare_identifiers(std::string_view a, std::string_view b) {
  const bool a_numeric = all_digits(a);
  const bool b_numeric = all_digits(b);
  if (a_numeric && b_numeric) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;  // no leading zeros: longer is larger
    return a.compare(b);
  }
  if (a_numeric != b_numeric) return a_numeric ? -1 : 1;  // numeric identifiers rank lower
  return a.compare(b);
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
  if (text.size() > kMaxVersionLength) return std::nullopt;
  // The "+" is cut before the "-" is looked for, since build metadata may itself hold a "-":
  // "1.2.3+a-b" is a release. Build identifiers need only the character set, so "+007" passes.
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    for (std::string_view id : split(text.substr(plus + 1), '.')) {
      if (!charset_ok(id)) return std::nullopt;
    }
    text = text.substr(0, plus);
  }
  Version version;
  if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    for (std::string_view id : split(text.substr(dash + 1), '.')) {
      if (!identifier_ok(id)) return std::nullopt;
      version.pre_release.emplace_back(id);
    }
    text = text.substr(0, dash);
  }
  const auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  const auto major = number(core[0]);
  const auto minor = number(core[1]);
  const auto patch = number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

int compare_versions(const Version& a, const Version& b) {
  for (const auto& [x, y] :
       {std::pair{a.major, b.major}, std::pair{a.minor, b.minor}, std::pair{a.patch, b.patch}}) {
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.pre_release.empty() || b.pre_release.empty()) {
    // A release follows its own pre-releases.
    return static_cast<int>(a.pre_release.empty()) - static_cast<int>(b.pre_release.empty());
  }
  const std::size_t shared = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < shared; ++i) {
    if (const int order = compare_identifiers(a.pre_release[i], b.pre_release[i]); order != 0) {
      // compare() may return any magnitude; only its sign is passed on.
      return order < 0 ? -1 : 1;
    }
  }
  // With all shared identifiers equal, the longer list follows: alpha.1 comes after alpha.
  if (a.pre_release.size() == b.pre_release.size()) return 0;
  return a.pre_release.size() < b.pre_release.size() ? -1 : 1;
}

bool is_newer_version(std::string_view offered, std::string_view running) {
  const auto a = parse_version(offered);
  const auto b = parse_version(running);
  return a && b && compare_versions(*a, *b) > 0;
}

bool is_offered_update(std::string_view offered, std::string_view running,
                       const std::optional<std::string>& waiting) {
  const auto a = parse_version(offered);
  const auto b = parse_version(running);
  if (!a || !b || compare_versions(*a, *b) <= 0) return false;
  // Running 1.2.0 is not offered 1.3.0-beta.1, but running 1.3.0-beta.1 is offered both
  // 1.3.0-beta.2 and 1.3.0.
  if (!a->pre_release.empty() && b->pre_release.empty()) return false;
  return !waiting || is_newer_version(offered, *waiting);
}

}  // namespace ombrel
