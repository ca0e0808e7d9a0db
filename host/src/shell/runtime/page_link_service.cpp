#include "shell/runtime/page_link_service.hpp"

#include <utility>

namespace ombrel::shell {

void PageLinkService::page_ready(std::string_view window_label) {
  if (WebWindow* window = app_.find_window(window_label)) app_.page_ready(*window);
}

void PageLinkService::emit(std::string event, Json payload) {
  app_.emit(std::move(event), std::move(payload));
}

void PageLinkService::when_pages_settled(std::function<void()> then) {
  // Long enough for a page's queued writes, short enough that a hung page does not hold a restart up.
  constexpr unsigned kLimitMs = 3000;
  app_.when_pages_settled(std::move(then), kLimitMs);
}

}  // namespace ombrel::shell
