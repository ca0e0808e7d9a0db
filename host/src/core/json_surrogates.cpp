#include "core/json_surrogates.hpp"

#include <charconv>
#include <optional>

namespace ombrel {

namespace {

constexpr std::size_t kEscapeLength = 6;  // \uXXXX

// The code unit of the "\uXXXX" escape at `at`, or nullopt when none starts there.
std::optional<unsigned> escaped_unit(std::string_view text, std::size_t at) {
  if (text.size() - at < kEscapeLength || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
  unsigned unit = 0;
  const char* digits = text.data() + at + 2;
  const auto [end, error] = std::from_chars(digits, digits + 4, unit, 16);
  if (error != std::errc{} || end != digits + 4) return std::nullopt;
  return unit;
}

bool high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string replace_lone_surrogates(std::string_view json_text) {
  std::string out;
  out.reserve(json_text.size());
  std::size_t at = 0;
  while (at < json_text.size()) {
    if (json_text[at] != '\\') {
      out += json_text[at++];
      continue;
    }
    const std::optional<unsigned> unit = escaped_unit(json_text, at);
    if (!unit || !(high_surrogate(*unit) || low_surrogate(*unit))) {
      // Any other escape is copied whole, so an escaped backslash never starts one of its own.
      out.append(json_text.substr(at, 2));
      at += 2;
      continue;
    }
    const std::size_t next = at + kEscapeLength;
    if (high_surrogate(*unit)) {
      if (const auto following = escaped_unit(json_text, next); following && low_surrogate(*following)) {
        out.append(json_text.substr(at, 2 * kEscapeLength));
        at = next + kEscapeLength;
        continue;
      }
    }
    out += "\\ufffd";
    at = next;
  }
  return out;
}

}  // namespace ombrel
