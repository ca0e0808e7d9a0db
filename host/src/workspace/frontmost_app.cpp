/*
 * Matches a window's class and instance against the installed desktop entries to find a display
 * name, and decides from the same two strings whether windows belong together. All functions work
 * on the values passed in and keep no state.
 */
#include "workspace/frontmost_app.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace ombrel {
namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char above 127 can be, hence
           // the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view without_suffix(std::string_view id) {
  constexpr std::string_view suffix = ".desktop";
  // The strict comparison leaves an id that is only ".desktop" as it is, so the result is empty
  // only for an empty id.
  if (id.size() > suffix.size() && id.substr(id.size() - suffix.size()) == suffix) {
    id.remove_suffix(suffix.size());
  }
  return id;
}

}  // namespace

std::string application_name(const WindowClass& window, const std::vector<DesktopEntry>& entries) {
  // An entry that names its window class outright wins over one that merely shares the name.
  for (const std::string* wanted : {&window.class_name, &window.instance}) {
    if (wanted->empty()) continue;
    for (const auto& entry : entries) {
      if (!entry.name.empty() && entry.startup_wm_class == *wanted) return entry.name;
    }
  }
  for (const std::string* wanted : {&window.class_name, &window.instance}) {
    if (wanted->empty()) continue;
    for (const auto& entry : entries) {
      if (!entry.name.empty() && equal_ignoring_case(without_suffix(entry.id), *wanted)) return entry.name;
    }
  }
  return window.class_name.empty() ? window.instance : window.class_name;
}

bool same_application(const WindowClass& a, const WindowClass& b) {
  if (!a.class_name.empty() || !b.class_name.empty()) return a.class_name == b.class_name;
  return !a.instance.empty() && a.instance == b.instance;
}

std::string front_visibility(const FrontSources& sources) {
  if (sources.toplevel_list) return "all";
  // Reached only without a toplevel list, so the X window manager is the one source left.
  if (!sources.x_active_window) return "none";
  return sources.wayland_session ? "x11-only" : "all";
}

}  // namespace ombrel
