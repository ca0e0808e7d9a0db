#pragma once
// The page's link to the host itself: shell:ready and shell:emit.

#include <functional>
#include <string>
#include <string_view>

#include "commands/command_registry.hpp"
#include "core/json.hpp"

namespace ombrel {

class PageLinkPort {
 public:
  virtual ~PageLinkPort() = default;
  // The page of `window_label` has installed its event receiver: held events may go to it now.
  virtual void page_ready(std::string_view window_label) = 0;
  // Sends an event to every window's page.
  virtual void emit(std::string event, Json payload) = 0;
  // Calls `then` on the main thread once every page has run the events sent before and its commands in
  // flight (its queued writes) have been answered, within a short bound.
  virtual void when_pages_settled(std::function<void()> then) = 0;
};

void add_page_link_commands(CommandRegistry& registry, PageLinkPort& port);

}  // namespace ombrel
