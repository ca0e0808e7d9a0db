#pragma once
// Host state read from outside by the end-to-end tests: "shell:automation.state".
// Registered only when the program runs with --automation.

#include <memory>

#include "app/shared_state.hpp"
#include "shell/shell_service.hpp"

namespace ombrel::shell {

class AutomationService final : public ShellService {
 public:
  AutomationService(std::shared_ptr<Zone> zone, std::shared_ptr<SharedTrayState> tray)
      : zone_(std::move(zone)), tray_(std::move(tray)) {}
  bool handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) override;

 private:
  std::shared_ptr<Zone> zone_;
  std::shared_ptr<SharedTrayState> tray_;
};

}  // namespace ombrel::shell
