#pragma once
// Native pop-up menus for pages: "shell:popup_menu.show" {items} shows a menu at the pointer and
// answers the chosen item's id, or null when the menu closes without a choice.

#include "shell/shell_service.hpp"

namespace ombrel::shell {

class PopupMenuService final : public ShellService {
 public:
  bool handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) override;
};

}  // namespace ombrel::shell
