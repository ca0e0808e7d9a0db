#pragma once
// The shell's own services that pages call directly (names beginning "shell:").

#include <memory>
#include <string_view>

#include "app/shared_state.hpp"
#include "shell/shell_application.hpp"

namespace ombrel::shell {

inline constexpr std::string_view kServicePrefix = "shell:";

class ShellServices {
 public:
  ShellServices(ShellApplication& app, std::shared_ptr<Zone> zone, std::shared_ptr<SharedTrayState> tray)
      : app_(app), zone_(std::move(zone)), tray_(std::move(tray)) {}

  // Answers a "shell:" message; false when no service has that name.
  bool handle(WebWindow& sender, const PageMessage& message, MessageReply& reply);

 private:
  Json automation_state();

  ShellApplication& app_;
  std::shared_ptr<Zone> zone_;
  std::shared_ptr<SharedTrayState> tray_;
};

}  // namespace ombrel::shell
