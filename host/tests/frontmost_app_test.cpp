#include "workspace/frontmost_app.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ombrel {
namespace {

TEST(FrontmostApp, TheEntryThatClaimsTheWindowNamesItElseItsClass) {
  const std::vector<DesktopEntry> entries = {
      {"firefox-esr.desktop", "Firefox ESR", "firefox-esr"},
      {"org.gnome.TextEditor.desktop", "Text Editor", ""},
      {"code.desktop", "Visual Studio Code", "Code"},
      {"xterm.desktop", "", "XTerm"},  // a nameless entry names nothing
      {"chat.desktop", "Chat by id", ""},
      {"chat-app.desktop", "Chat by class", "chat"},
  };
  const struct {
    WindowClass window;
    const char* name;
  } cases[] = {
      {{"Navigator", "firefox-esr"}, "Firefox ESR"},  // StartupWMClass = class
      {{"code", "Code"}, "Visual Studio Code"},       // StartupWMClass = class, not the id
      {{"org.gnome.TextEditor", "Org.gnome.TextEditor"}, "Text Editor"},  // id = class, ignoring case
      {{"chat", "Chat"}, "Chat by class"},  // a StartupWMClass match beats an id match
      {{"xterm", "XTerm"}, "XTerm"},        // the only claimant has no Name
      {{"mpv", "mpv"}, "mpv"},              // no entry: the class name
      {{"helper", ""}, "helper"},           // no class: the instance
      {{"", ""}, ""},                       // nothing to name
      {{"firefox-esr.desktop", "x"}, "x"},  // an id is compared without its suffix only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window.instance + "." + c.window.class_name);
    EXPECT_EQ(application_name(c.window, entries), c.name);
  }
}

TEST(FrontmostApp, OneApplicationIsOneClassName) {
  const struct {
    WindowClass a, b;
    bool same;
  } cases[] = {
      {{"Navigator", "firefox"}, {"Toolkit", "firefox"}, true},  // two windows of one browser
      {{"code", "Code"}, {"code", "code"}, false},               // class names compare exactly
      {{"term", "XTerm"}, {"term", "UXTerm"}, false},            // a shared instance is not enough
      {{"helper", ""}, {"helper", ""}, true},                    // classless: by instance
      {{"helper", ""}, {"helper", "Helper"}, false},
      {{"", ""}, {"", ""}, false},  // a window without WM_CLASS belongs to nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a.instance + "." + c.a.class_name + " vs " + c.b.instance + "." + c.b.class_name);
    EXPECT_EQ(same_application(c.a, c.b), c.same);
    EXPECT_EQ(same_application(c.b, c.a), c.same);
  }
}

TEST(FrontmostApp, VisibilityFollowsWhatTheDesktopTells) {
  struct Case {
    FrontSources sources;
    const char* expected;
  };
  const std::vector<Case> cases{
      {{.wayland_session = false, .toplevel_list = false, .x_active_window = true}, "all"},
      {{.wayland_session = false, .toplevel_list = false, .x_active_window = false}, "none"},
      {{.wayland_session = true, .toplevel_list = true, .x_active_window = true}, "all"},
      {{.wayland_session = true, .toplevel_list = true, .x_active_window = false}, "all"},
      {{.wayland_session = true, .toplevel_list = false, .x_active_window = true}, "x11-only"},
      {{.wayland_session = true, .toplevel_list = false, .x_active_window = false}, "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(front_visibility(c.sources), c.expected)
        << c.sources.wayland_session << c.sources.toplevel_list << c.sources.x_active_window;
  }
}

}  // namespace
}  // namespace ombrel
