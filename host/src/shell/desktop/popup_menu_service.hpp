#pragma once
// The pop-up menu command's port: a GTK menu at the pointer or below an anchor, attached to the calling
// window.

#include "commands/popup_menu_commands.hpp"
#include "shell/runtime/shell_application.hpp"

namespace ombrel::shell {

class PopupMenuService final : public PopupMenuPort {
 public:
  explicit PopupMenuService(ShellApplication& app) : app_(app) {}
  void show(std::string_view window_label, MenuRequest request,
            std::function<void(std::optional<std::string>)> closed) override;

 private:
  ShellApplication& app_;
};

}  // namespace ombrel::shell
