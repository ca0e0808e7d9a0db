#pragma once
// The page link's port over the shell: pages announce their event receiver, and events go to every page.

#include "commands/page_link_commands.hpp"
#include "shell/runtime/shell_application.hpp"

namespace ombrel::shell {

class PageLinkService final : public PageLinkPort {
 public:
  explicit PageLinkService(ShellApplication& app) : app_(app) {}
  void page_ready(std::string_view window_label) override;
  void emit(std::string event, Json payload) override;
  void when_pages_settled(std::function<void()> then) override;

 private:
  ShellApplication& app_;
};

}  // namespace ombrel::shell
