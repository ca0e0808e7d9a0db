/*
 * Matches the end of a path against a fixed suffix table, case-sensitively, and falls back to a
 * generic binary type.
 */
#pragma once
// Content types of the files the interface build produces.

#include <string_view>

namespace ombrel::shell {

constexpr const char* content_type_for(std::string_view path) {
  struct Entry {
    std::string_view suffix;
    const char* type;
  };
  constexpr Entry kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".woff2", "font/woff2"},
      {".m4a", "audio/mp4"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
  };
  for (const auto& entry : kTypes) {
    // The length check comes first because the subtraction is unsigned: "a.js" against ".woff2"
    // would give 4 - 6, a huge offset, and substr would throw.
    if (path.size() >= entry.suffix.size() &&
        path.substr(path.size() - entry.suffix.size()) == entry.suffix) {
      return entry.type;
    }
  }
  return "application/octet-stream";
}

}  // namespace ombrel::shell
